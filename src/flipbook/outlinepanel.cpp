/*
 * Shows a QPdfBookmarkModel in a tree and keeps flat lists of its entries and their pages, so that
 * a page number can be matched to an entry. Those lists hold plain QModelIndex values, which a
 * model reset makes invalid, so readOutline rebuilds them after each reset and each change of
 * document. Page changes in the document move the mark in the tree; a click or Enter goes through
 * choose, which checks the page and only emits a signal, leaving the navigation to whoever
 * listens.
 */
#include "flipbook/outlinepanel.h"

#include "flipbook/outlineentry.h"
#include "flipbook/pdfdocument.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfBookmarkModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tonquil {

namespace {

// An entry's place as the rows from the top of the outline down to it.
using RowPath = QList<int>;

// Climbs from the entry to the root, so the third child of the first top entry gives {0, 2}. Row
// numbers stay usable across a model reset, where a QModelIndex does not. An invalid index gives
// an empty path.
RowPath rowPath(QModelIndex index)
{
    RowPath path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

QModelIndex entryAt(const QAbstractItemModel *model, const RowPath &path)
{
    QModelIndex index;
    for (int row : path) {
        index = model->index(row, 0, index);
        // An invalid parent stands for the root, so going on from a missing row would match the
        // rest of the path against top-level entries.
        if (!index.isValid())
            return {};
    }
    return index;
}

// Goes depth first, each entry ahead of its children; an invalid parent starts at the top level.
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
    // An invalid QVariant converts to 0, which would pass for the first page, hence the separate
    // -1.
    const QVariant page = index.data(int(QPdfBookmarkModel::Role::Page));
    return page.isValid() ? page.toInt() : -1;
}

} // namespace

OutlinePanel::OutlinePanel(PdfDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_model(new QPdfBookmarkModel(this))
    , m_tree(new QTreeView(this))
    , m_caption(new QLabel(this))
    , m_close(new QToolButton(this))
{
    Q_ASSERT(document);
    setObjectName(QStringLiteral("outlinePanel"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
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
    // Lets the view measure one row and use its height for the others, which matters in long
    // outlines.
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
    // After the view's own handling of the reset, which forgets the old entries.
    connect(m_model, &QAbstractItemModel::modelReset, this, &OutlinePanel::readOutline);
    connect(document, &PdfDocument::documentChanged, this, &OutlinePanel::followDocument);
    // The engine goes with the document; the model must not read it after that.
    connect(document, &PdfDocument::aboutToBeDestroyed, this, &OutlinePanel::dropDocument);
    connect(document, &PdfDocument::selectedPageChanged, this, &OutlinePanel::markPage);
    showTexts();
    // The document may hold a book already, and no signal would announce that one.
    followDocument();
}

void OutlinePanel::showTexts()
{
    m_caption->setText(tr("Contents"));
    m_close->setToolTip(tr("Close"));
    m_close->setAccessibleName(tr("Close the contents"));
    m_tree->setAccessibleName(tr("Contents"));
}

void OutlinePanel::followDocument()
{
    if (!m_document)
        return;
    // The device's address alone identifies the book; it is compared here and not read from.
    const QIODevice *device = m_document->device();
    // A fresh engine on the same book has the same outline: the reader's place in it stays.
    const bool sameBook = device && device == m_device;
    // Collected before setDocument, because the model's reset makes the view drop its expanded and
    // current entries.
    QList<RowPath> expanded;
    RowPath current;
    if (sameBook) {
        for (const QModelIndex &entry : std::as_const(m_entries)) {
            if (m_tree->isExpanded(entry))
                expanded.append(rowPath(entry));
        }
        current = rowPath(m_tree->currentIndex());
    }
    m_device = device;
    m_model->setDocument(m_document->engine());
    // Called directly as well, so the lists are right even where setDocument caused no reset; a
    // repeated call only rebuilds them.
    readOutline();
    for (const RowPath &path : std::as_const(expanded))
        m_tree->expand(entryAt(m_model, path));
    // Without a remembered entry, as with a new book, the mark follows the current page instead.
    if (!current.isEmpty()) {
        m_tree->setCurrentIndex(entryAt(m_model, current));
        m_tree->scrollTo(m_tree->currentIndex());
    } else if (m_document->isLoaded())
        markPage(m_document->currentPageIndex());
}

void OutlinePanel::dropDocument()
{
    m_model->setDocument(nullptr);
    // Once the device is gone its address may be used again, so it must not be left to compare
    // with.
    m_device = nullptr;
    readOutline();
}

void OutlinePanel::readOutline()
{
    m_entries.clear();
    m_entryPages.clear();
    if (m_model->document())
        appendInReadingOrder(m_model, QModelIndex(), &m_entries);
    // Filled in the order of m_entries, so one position serves both lists; markPage relies on
    // that.
    for (const QModelIndex &entry : std::as_const(m_entries))
        m_entryPages.append(entryPage(entry));
    const bool available = !m_entries.isEmpty();
    // The signal reports changes only, so rereading an outline that is still there stays silent.
    if (available == m_hasOutline)
        return;
    m_hasOutline = available;
    Q_EMIT outlineAvailabilityChanged(available);
}

void OutlinePanel::markPage(int page)
{
    // The result is a position in m_entryPages; a negative one means no entry covers the page, and
    // the mark is removed.
    const qsizetype found = outlineEntryForPage(m_entryPages, page);
    if (found < 0) {
        m_tree->setCurrentIndex(QModelIndex());
        return;
    }
    // Several entries can lead to one page. If two lead to page 3 and the reader picked the one
    // not found here, the mark and the list's scroll position both stay put.
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid() && entryPage(current) == m_entryPages.at(found))
        return;
    m_tree->setCurrentIndex(m_entries.at(found));
    m_tree->scrollTo(m_entries.at(found));
}

void OutlinePanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showTexts();
    QWidget::changeEvent(event);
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
        // With the focus elsewhere in the panel, Enter is not a choice and goes on to the base
        // class.
        if (m_tree->hasFocus() && m_tree->currentIndex().isValid()) {
            choose(m_tree->currentIndex());
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape together with a modifier is left to the base class.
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
