// Document mode's view: the book as one scrolling column of pages, with zoom and a find panel.
#pragma once

#include "flipbook/pagecolumnview.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPdfLink;
class QPdfPageNavigator;
class QPdfSearchModel;
class QToolButton;

namespace tonquil {

class PdfDocument;

class DocumentView : public QWidget
{
    Q_OBJECT
public:
    DocumentView(PdfDocument *document, QWidget *parent = nullptr);

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // The zoom in percent as it shows, also in the fitting modes.
    int zoomFactor() const;
    // Sets the free zoom, held within 10 to 500 percent. Zoom and fit changes keep
    // the page being read, and the spot on it, under the view's reading line.
    void setZoomFactor(int percent);

    void showFindPanel();
    void hideFindPanel();
    bool findPanelVisible() const;

    // The find panel's parts, for the keyboard and for tests. Next and previous
    // go from the hit shown, or from the page being read, and wrap at the ends.
    QLineEdit *findText() const { return m_findText; }
    QLabel *findCount() const { return m_findCount; }
    void findNext();
    void findPrevious();
    int hitCount() const;

    // Steps through the book from the page being read; the three back pages are
    // reached by scrolling only.
    // Whether first and previous, or next and last, have nowhere to go.
    bool atFirstPage() const;
    bool atLastPage() const;
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Shows page n of the book, held within the first page and the last.
    void goToPage(int n);
    // Leaves the fitting modes for a free zoom 20 percent larger or smaller.
    // Scrolls by a screen's height, down for positive counts.
    void scrollByScreen(int screens);
    void zoomIn();
    void zoomOut();

    PageColumnView *view() const { return m_view; }

Q_SIGNALS:
    // The counter of the page being read, e.g. "17  /  240".
    void counterChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    // Hidden for the flip book, the view lets go of the book and the engine drops what the
    // column's layout made it parse; a minimised or closing window keeps everything.
    void hideEvent(QHideEvent *event) override;
    // Escape from the find text or the pages closes the find panel.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void documentChanged();
    void attachDocument();
    // A hit as its page and its place among that page's hits.
    struct HitPosition
    {
        int page = -1;
        int index = -1;
    };
    void resetHits();
    void startScan(bool forward);
    void scanStep();
    void showHit(HitPosition position, const QPdfLink &hit);
    void updateCount();
    void layoutFindPanel();

    PdfDocument *m_document;
    PageColumnView *m_view;
    QPdfSearchModel *m_search;
    ZoomMode m_zoomMode = ZoomMode::Pages;
    QWidget *m_findPanel;
    QLineEdit *m_findText;
    QLabel *m_findCount;
    HitPosition m_current;
    QTimer m_scanTimer;
    int m_scanPage = 0;
    int m_scanLeft = 0;
    bool m_scanForward = true;
    bool m_attached = false;
};

} // namespace tonquil
