// The page being read, one truth for both modes: the flip book reports the left page of
// the spread it shows, document mode its current page, and a mode that takes over starts
// from here.
#pragma once

#include <QObject>

namespace tonquil {

class ReadingPlace : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    int page() const { return m_page; }
    // Every report is passed on, also of the same page: a book opened in another language
    // is at a place of its own.
    void setPage(int page)
    {
        m_page = page;
        Q_EMIT moved(page);
    }

Q_SIGNALS:
    void moved(int page);

private:
    int m_page = 0;
};

} // namespace tonquil
