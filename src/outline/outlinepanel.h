// The book's outline in a side panel: its entries as a tree, each leading to its page.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class QEvent;
class QIODevice;
class QKeyEvent;
class QLabel;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace tonquil {

class OutlineReader;
class PdfDocument;
struct OutlineItem;

class OutlinePanel : public QWidget
{
    Q_OBJECT
public:
    // Follows the document's books and engines for as long as either lives.
    explicit OutlinePanel(PdfDocument *document, QWidget *parent = nullptr);

    // Whether the panel shows an outline of the book: false while the outline is read on
    // its worker, which outlineAvailabilityChanged follows once it is done.
    bool hasOutline() const { return !m_entries.isEmpty(); }

public Q_SLOTS:
    // Marks the entry that holds the page being read (0-based), leaving one the reader
    // chose while it leads to the same page.
    void markPage(int page);

Q_SIGNALS:
    // Said when a book's outline has been read and differs in being there from the last one
    // said, so a swap between two books with outlines leaves the panel open.
    void outlineAvailabilityChanged(bool available);
    // An entry was clicked or entered: the page it leads to, 0-based.
    void pageChosen(int page);
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followDocument();
    void dropDocument();
    void showOutline(const QList<OutlineItem> &outline);
    void showEntries(const QList<OutlineItem> &outline);
    void announce(bool available);
    void choose(const QModelIndex &index);

    QPointer<PdfDocument> m_document;
    OutlineReader *m_reader;
    QStandardItemModel *m_model;
    QTreeView *m_tree;
    QLabel *m_caption;
    QToolButton *m_close;
    // The device of the book shown: a fresh engine on the same device is the same book.
    const QIODevice *m_device = nullptr;
    // The entries in reading order and the page each leads to (-1 for none).
    QList<QModelIndex> m_entries;
    QList<int> m_entryPages;
    // The page last marked, for the outline that comes after it.
    int m_pageRead = 0;
    bool m_announced = false;
};

} // namespace tonquil
