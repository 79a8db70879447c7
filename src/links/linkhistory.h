// Where the reader was before following a link: Back returns there, Forward goes again,
// as in a web browser. One history per book.
#pragma once

#include <QList>
#include <optional>

namespace tonquil {

// A place in the book: its page, and where on it document mode stood (the fractions of the
// page's height and width under its reading line, and how far below the view's top the
// page's top stood, -1 for out of view). The flip book's places are pages alone.
struct BookPlace
{
    int page = -1;
    bool hasSpot = false;
    qreal down = 0;
    qreal across = 0.5;
    int topInView = -1;
    friend bool operator==(const BookPlace &, const BookPlace &) = default;
};

class LinkHistory
{
public:
    // Places kept each way: a reader goes back a few links, not a hundred.
    static constexpr int mostPlaces = 50;

    // A link was followed from `from`: Back returns there, and what lay ahead is gone.
    void followed(const BookPlace &from);
    // The place Back or Forward goes to from `here`, which the other way then keeps;
    // nothing when there is nowhere to go.
    std::optional<BookPlace> back(const BookPlace &here);
    std::optional<BookPlace> forward(const BookPlace &here);
    bool canGoBack() const { return !m_back.isEmpty(); }
    bool canGoForward() const { return !m_forward.isEmpty(); }
    void clear();

private:
    QList<BookPlace> m_back;
    QList<BookPlace> m_forward;
};

} // namespace tonquil
