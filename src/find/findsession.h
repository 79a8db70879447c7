// One find for the whole reader: the word, its hits through the book and the hit the reader
// stands on, shared by the flip book and document mode, so a word found in one mode is still
// found, and its hit still current, in the other. The book is searched on a worker
// (pdf/textsearch.h) while a find bar is shown; the steps to the next and previous hit go
// through the pages searched and wait at one not searched yet.
#pragma once

#include "pdf/textsearch.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <optional>

namespace tonquil {

class PdfDocument;

// A hit as its page and its place among that page's hits.
struct HitPosition
{
    int page = -1;
    int index = -1;
    bool isValid() const { return page >= 0 && index >= 0; }
    friend bool operator==(const HitPosition &, const HitPosition &) = default;
};

// Where a step goes from, in the mode that asks: the pages it may land on (it wraps at their
// ends), the page it starts from each way when no hit is current, and the pages in view. It
// goes on from the current hit while that is in view, else from where the reader is.
struct FindPlace
{
    int first = 0;
    int last = 0;
    int forwardFrom = 0;
    int backwardFrom = 0;
    int firstShown = 0;
    int lastShown = 0;
};

class FindSession : public QObject
{
    Q_OBJECT
public:
    // Searches the document's book; the document outlives the session.
    explicit FindSession(PdfDocument *document, QObject *parent = nullptr);

    // The word, and whether accents count ("musica" no longer finds "música"): a change drops
    // the hits and counts afresh from `fromPage`.
    void setWord(const QString &word, int fromPage);
    void setAccentsMatched(bool match, int fromPage);
    QString word() const { return m_word; }
    bool accentsMatched() const { return m_accents == AccentMatching::Match; }

    // A find bar shown wants the book counted; with none shown the count rests, and goes on
    // where it stopped when one is shown again.
    void setBarShown(const QObject *bar, bool shown);

    // The hits counted so far, whether the count is still reading the book, and a page's hits
    // (nothing for a page not read yet).
    int hitCount() const { return m_search->hitCount(); }
    bool counting() const;
    std::optional<int> hitCountOn(int page) const;
    // The hits of a page as rectangles on it in points, once the worker has placed them.
    const TextSearch::Hits *hitRectsOn(int page);
    // The current hit's rectangles: hitPlaced says them.
    void placeCurrentHit();

    HitPosition current() const { return m_current; }
    // The current hit's number counted through the book, from 1; 0 while the count runs or
    // no hit is current.
    int currentNumber() const;

    // Steps to the hit after (or before) the current one, or, without one, to the first hit
    // from the pages shown. Steps asked for while one waits for its page go on from the hit it
    // finds.
    void next(const FindPlace &place);
    void previous(const FindPlace &place);
    // Makes a hit current (a page's first hit, say, chosen on the strip of where hits lie).
    void goTo(HitPosition hit);

Q_SIGNALS:
    void wordChanged();
    // Hits were dropped (a new word, accents, or a new book): marks go.
    void hitsDropped();
    void pageSearched(int page);
    void hitRectsRead(int page);
    // A step found its hit: the mode shown goes there.
    void currentChanged(tonquil::HitPosition hit);
    void hitPlaced(tonquil::HitPosition hit, const QList<QRectF> &rects);
    // The count, or the current hit's number, changed.
    void countChanged();

private:
    void documentChanged();
    void restart(int fromPage);
    void dropHits();
    void updateCounting();
    // fromCurrent: on from the current hit even if it is not in view (a step that waited).
    void startScan(bool forward, const FindPlace &place, int stepsAfter = 0, bool fromCurrent = false);
    void scanStep();
    void land(HitPosition hit);
    void searched(int page);

    PdfDocument *m_document;
    TextSearch *m_search;
    QString m_word;
    AccentMatching m_accents = AccentMatching::Ignore;
    quint64 m_book = 0;
    QSet<const QObject *> m_barsShown;
    bool m_countCheckQueued = false;

    HitPosition m_current;
    FindPlace m_scanPlace;
    int m_scanPage = 0;
    int m_scanLeft = 0;
    int m_scanFrom = -2;    // the hit of m_scanPage the scan goes on from; -2 from the page's end
    int m_stepsWaiting = 0; // more steps the same way, asked for while the scan waited
    bool m_scanForward = true;
};

} // namespace tonquil

Q_DECLARE_METATYPE(tonquil::HitPosition)
