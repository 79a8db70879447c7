// Document mode's view: the book as one scrolling column of pages, with zoom and a find panel.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPdfPageNavigator;
class QPdfSearchModel;
class QPdfView;
class QToolButton;

namespace tonquil {

class PdfDocument;

// The view's zoom modes: free zoom, page width fills the view, a whole page fits.
enum class ZoomMode { None, PageWidth, Pages };

class DocumentView : public QWidget
{
    Q_OBJECT
public:
    DocumentView(PdfDocument *document, QWidget *parent = nullptr);

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // The zoom in percent as it shows, also in the fitting modes.
    int zoomFactor() const;
    // Sets the free zoom, held within 10 to 500 percent.
    void setZoomFactor(int percent);

    void ShowFindPanel();
    void HideFindPanel();
    bool findPanelVisible() const;

    // The find panel's parts, for the keyboard and for tests.
    QLineEdit *findText() const { return m_findText; }
    QLabel *findCount() const { return m_findCount; }
    void findNext();
    void findPrevious();
    int hitCount() const;

    QPdfView *view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void documentChanged();
    void attachDocument();
    void goToHit(int index);
    void updateCount();
    void layoutFindPanel();

    PdfDocument *m_document;
    QPdfView *m_view;
    QPdfSearchModel *m_search;
    ZoomMode m_zoomMode = ZoomMode::Pages;
    QWidget *m_findPanel;
    QLineEdit *m_findText;
    QLabel *m_findCount;
    int m_hit = -1;
    bool m_nextWhenFound = false;
    bool m_attached = false;
};

} // namespace tonquil
