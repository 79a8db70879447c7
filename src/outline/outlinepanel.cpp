#include "outline/outlinepanel.h"

#include "controls/retranslator.h"
#include "outline/outlineentry.h"
#include "outline/outlinereader.h"
#include "pdf/pdfdocument.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace tonquil {

namespace {

// Where an entry keeps the page it leads to (-1 for none).
constexpr int PageRole = Qt::UserRole + 1;

void appendInReadingOrder(const QAbstractItemModel *model, const QModelIndex &parent, QList<QModelIndex> *entries)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex entry = model->index(row, 0, parent);
        entries->append(entry);
        appendInReadingOrder(model, entry, entries);
    }
}

int entryPage(const QModelIndex &index)
{
    const QVariant page = index.data(PageRole);
    return page.isValid() ? page.toInt() : -1;
}

} // namespace

OutlinePanel::OutlinePanel(PdfDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_reader(new OutlineReader(this))
    , m_model(new QStandardItemModel(this))
    , m_tree(new QTreeView(this))
    , m_caption(new QLabel(this))
    , m_close(new QToolButton(this))
{
    Q_ASSERT(document);
    setObjectName(QStringLiteral("outlinePanel"));
    setAttribute(Qt::WA_StyledBackground);
    // A wheel turned over the panel scrolls its list and never reaches the page behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    setMinimumWidth(180);
    setStyleSheet(QStringLiteral(
            "#outlinePanel { background: #1a1819; border: 1px solid #e0952c; }"
            "#outlineCaption { color: #f2f0ed; font-weight: bold; }"
            "#outlineClose { color: #f2f0ed; background: transparent; border: 1px solid transparent;"
            " border-radius: 3px; padding: 1px 4px; }"
            "#outlineClose:hover, #outlineClose:focus { border-color: #e0952c; }"
            "#outlineTree { background: #1a1819; color: #f2f0ed; border: none; outline: 0;"
            " selection-background-color: #e0952c; selection-color: #1a1819; }"
            "#outlineTree::item { padding: 2px 0; }"
            "#outlineTree::item:hover { background: #2b2a2c; }"
            "#outlineTree::item:selected { background: #e0952c; color: #1a1819; }"));

    m_caption->setObjectName(QStringLiteral("outlineCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_close->setObjectName(QStringLiteral("outlineClose"));
    m_close->setText(QStringLiteral("✕"));
    m_close->setCursor(Qt::PointingHandCursor);

    m_tree->setObjectName(QStringLiteral("outlineTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Focusing the panel puts the keys on its entries.
    setFocusProxy(m_tree);
    m_tree->setUniformRowHeights(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 4, 4);
    top->addWidget(m_caption, 1);
    top->addWidget(m_close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(m_tree, 1);

    connect(m_close, &QToolButton::clicked, this, &OutlinePanel::closeRequested);
    // A click chooses; Enter reaches keyPressEvent, so a double click is one choice.
    connect(m_tree, &QTreeView::clicked, this, &OutlinePanel::choose);
    connect(m_reader, &OutlineReader::outlineRead, this, &OutlinePanel::showOutline);
    connect(document, &PdfDocument::documentChanged, this, &OutlinePanel::followDocument);
    // The reader has a copy of its own: only the result is no longer wanted.
    connect(document, &PdfDocument::aboutToBeDestroyed, this, &OutlinePanel::dropDocument);
    connect(document, &PdfDocument::selectedPageChanged, this, &OutlinePanel::markPage);
    keepTranslated(this, [this] {
        m_caption->setText(tr("Contents"));
        m_close->setToolTip(tr("Close"));
        m_close->setAccessibleName(tr("Close the contents"));
        m_tree->setAccessibleName(tr("Contents"));
    });
    followDocument();
}

void OutlinePanel::followDocument()
{
    if (!m_document)
        return;
    const QIODevice *device = m_document->device();
    // A fresh engine on the same book has the same outline: it and the reader's place in it stay.
    if (device == m_device)
        return;
    m_device = device;
    m_pageRead = m_document->currentPageIndex();
    // The old book's entries would lead to the wrong pages; the button stays until the new
    // book's outline says whether it has one.
    showEntries({});
    if (device) {
        // The bytes are copied on the reader's worker; the document waits for a copy under
        // way before it goes (see dropDocument).
        m_reader->read([document = m_document] { return document->bookBytes(); });
    }
}

void OutlinePanel::dropDocument()
{
    m_reader->forget();
    m_device = nullptr;
    showEntries({});
    // Said from the event loop: a document goes while the window that owns it is torn down,
    // and that window must not be called back half destroyed.
    QMetaObject::invokeMethod(this, [this] { announce(false); }, Qt::QueuedConnection);
}

void OutlinePanel::showOutline(const QList<OutlineItem> &outline)
{
    showEntries(outline);
    announce(!m_entries.isEmpty());
    markPage(m_pageRead);
}

void OutlinePanel::showEntries(const QList<OutlineItem> &outline)
{
    m_entries.clear();
    m_entryPages.clear();
    m_model->clear();
    // Built apart from the model and handed over at once: the view lays out one change,
    // not one per entry of a long outline.
    QList<QStandardItem *> top;
    // The nearest entry before each level below the top, down to the one read last.
    QList<QStandardItem *> parents;
    for (const OutlineItem &item : outline) {
        // A level deeper than one below the last entry's goes right below it.
        const qsizetype depth = std::clamp<qsizetype>(item.level, 0, parents.size());
        parents.resize(depth);
        auto *entry = new QStandardItem(item.title);
        entry->setData(item.page, PageRole);
        entry->setEditable(false);
        if (parents.isEmpty())
            top.append(entry);
        else
            parents.last()->appendRow(entry);
        parents.append(entry);
        m_entryPages.append(item.page);
    }
    m_model->invisibleRootItem()->appendRows(top);
    // Asked of the model: entries handed over below another have no index of their own.
    appendInReadingOrder(m_model, QModelIndex(), &m_entries);
    Q_ASSERT(m_entries.size() == m_entryPages.size());
}

void OutlinePanel::announce(bool available)
{
    if (available == m_announced)
        return;
    m_announced = available;
    Q_EMIT outlineAvailabilityChanged(available);
}

void OutlinePanel::markPage(int page)
{
    m_pageRead = page;
    const qsizetype found = outlineEntryForPage(m_entryPages, page);
    if (found < 0) {
        m_tree->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid() && entryPage(current) == m_entryPages.at(found))
        return;
    m_tree->setCurrentIndex(m_entries.at(found));
    m_tree->scrollTo(m_entries.at(found));
}

void OutlinePanel::choose(const QModelIndex &index)
{
    const int page = entryPage(index);
    // An entry may lead nowhere, or past the end of a damaged book.
    if (page < 0 || !m_document || page >= m_document->pageCount())
        return;
    Q_EMIT pageChosen(page);
}

void OutlinePanel::keyPressEvent(QKeyEvent *event)
{
    // The tree passes on the keys it does not use.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_tree->hasFocus() && m_tree->currentIndex().isValid()) {
            choose(m_tree->currentIndex());
            return;
        }
        break;
    case Qt::Key_Escape:
        if (event->modifiers() == Qt::NoModifier) {
            Q_EMIT closeRequested();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tonquil
