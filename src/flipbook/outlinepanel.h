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
class QPdfBookmarkModel;
class QToolButton;
class QTreeView;

namespace tonquil {

class PdfDocument;

class OutlinePanel : public QWidget
{
    Q_OBJECT
public:
    // Follows the document's books and engines for as long as either lives.
    explicit OutlinePanel(PdfDocument *document, QWidget *parent = nullptr);

    // Whether the book shown has an outline, so whether the panel has anything to show.
    bool hasOutline() const { return m_hasOutline; }

public Q_SLOTS:
    // Marks the entry that holds the page being read (0-based), leaving one the reader
    // chose while it leads to the same page.
    void markPage(int page);

Q_SIGNALS:
    void outlineAvailabilityChanged(bool available);
    // An entry was clicked or entered: the page it leads to, 0-based.
    void pageChosen(int page);
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showTexts();
    void followDocument();
    void dropDocument();
    void readOutline();
    void choose(const QModelIndex &index);

    QPointer<PdfDocument> m_document;
    QPdfBookmarkModel *m_model;
    QTreeView *m_tree;
    QLabel *m_caption;
    QToolButton *m_close;
    // The device of the book shown: a fresh engine on the same device is the same book.
    const QIODevice *m_device = nullptr;
    // The entries in reading order and the page each leads to (-1 for none).
    QList<QModelIndex> m_entries;
    QList<int> m_entryPages;
    bool m_hasOutline = false;
};

} // namespace tonquil
