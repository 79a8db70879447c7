// The thin strip that shows where the hits lie through the book (find/hitticks.h): a tick for
// each place that holds hits, the current one stronger; a click goes to the place with hits
// nearest to it.
#pragma once

#include <QBitArray>
#include <QWidget>

namespace tonquil {

class HitStrip : public QWidget
{
    Q_OBJECT
public:
    explicit HitStrip(QWidget *parent);

    // The book's places; every mark goes.
    void setUnits(int units);
    int units() const { return int(m_marked.size()); }
    void mark(int unit);
    void clearMarks();
    bool marked(int unit) const;
    void setCurrent(int unit); // -1 for none

Q_SIGNALS:
    void unitChosen(int unit);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QBitArray m_marked;
    int m_current = -1;
};

} // namespace tonquil
