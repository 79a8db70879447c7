#include "find/findsession.h"

#include "pdf/pdfdocument.h"

#include <QTimer>

namespace tonquil {

FindSession::FindSession(PdfDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_search(new TextSearch(document, this))
    , m_book(document->bookGeneration())
{
    connect(m_search, &TextSearch::pageSearched, this, &FindSession::searched);
    connect(m_search, &TextSearch::hitRectsRead, this, &FindSession::hitRectsRead);
    connect(m_search, &TextSearch::hitPlaced, this, [this](int page, int index, const QList<QRectF> &rects) {
        Q_EMIT hitPlaced({page, index}, rects);
    });
    connect(m_document, &PdfDocument::documentChanged, this, &FindSession::documentChanged);
}

void FindSession::documentChanged()
{
    // A fresh engine on the same book finds the same stretches: only another book drops them.
    if (m_document->bookGeneration() == m_book)
        return;
    m_book = m_document->bookGeneration();
    dropHits();
    restart(m_document->currentPageIndex());
    Q_EMIT countChanged();
}

void FindSession::setWord(const QString &word, int fromPage)
{
    if (word == m_word)
        return;
    m_word = word;
    dropHits();
    restart(fromPage);
    Q_EMIT wordChanged();
    Q_EMIT countChanged();
}

void FindSession::setAccentsMatched(bool match, int fromPage)
{
    const AccentMatching accents = match ? AccentMatching::Match : AccentMatching::Ignore;
    if (accents == m_accents)
        return;
    m_accents = accents;
    dropHits();
    restart(fromPage);
    Q_EMIT wordChanged();
    Q_EMIT countChanged();
}

void FindSession::restart(int fromPage)
{
    if (m_word.isEmpty() || !m_document->isLoaded()) {
        m_search->stop();
        return;
    }
    m_search->start(m_word, m_accents, fromPage);
    if (m_barsShown.isEmpty())
        m_search->pause();
}

void FindSession::dropHits()
{
    m_current = {};
    m_scanLeft = 0;
    m_stepsWaiting = 0;
    Q_EMIT hitsDropped();
}

void FindSession::setBarShown(const QObject *bar, bool shown)
{
    if (shown)
        m_barsShown.insert(bar);
    else
        m_barsShown.remove(bar);
    // A mode change hides one bar and shows the other: the count rests only if none is left
    // once that is done.
    if (m_countCheckQueued)
        return;
    m_countCheckQueued = true;
    QTimer::singleShot(0, this, &FindSession::updateCounting);
}

void FindSession::updateCounting()
{
    m_countCheckQueued = false;
    if (m_barsShown.isEmpty())
        m_search->pause();
    else
        m_search->resume(m_current.isValid() ? m_current.page : m_document->currentPageIndex());
}

bool FindSession::counting() const
{
    return m_search->running();
}

std::optional<int> FindSession::hitCountOn(int page) const
{
    return m_search->hitCountOn(page);
}

const TextSearch::Hits *FindSession::hitRectsOn(int page)
{
    return m_word.isEmpty() ? nullptr : m_search->hitRectsOn(page);
}

void FindSession::placeCurrentHit()
{
    if (m_current.isValid())
        m_search->placeHit(m_current.page, m_current.index);
}

int FindSession::currentNumber() const
{
    if (counting() || !m_current.isValid())
        return 0;
    int before = 0;
    for (int page = 0; page < m_current.page; ++page)
        before += m_search->hitCountOn(page).value_or(0);
    return before + m_current.index + 1;
}

void FindSession::next(const FindPlace &place)
{
    startScan(true, place);
}

void FindSession::previous(const FindPlace &place)
{
    startScan(false, place);
}

void FindSession::goTo(HitPosition hit)
{
    const std::optional<int> hits = m_search->hitCountOn(hit.page);
    if (!hits || hit.index < 0 || hit.index >= *hits)
        return;
    m_stepsWaiting = 0;
    land(hit);
}

void FindSession::startScan(bool forward, const FindPlace &place, int stepsAfter, bool fromCurrent)
{
    if (m_word.isEmpty() || place.last < place.first || !m_document->isLoaded())
        return;
    // A step asked for while the one before waits for its page to be searched goes on from
    // the hit that one finds.
    if (m_scanLeft > 0 && forward == m_scanForward) {
        ++m_stepsWaiting;
        return;
    }
    m_stepsWaiting = stepsAfter;
    m_scanForward = forward;
    m_scanPlace = place;
    // From the hit current while it is shown, else from the pages shown: first the rest of
    // that page. A reader who has moved on from the hit looks on from where they are.
    const bool inView = fromCurrent || (m_current.page >= place.firstShown && m_current.page <= place.lastShown);
    const bool fromHit = m_current.isValid() && inView && m_current.page >= place.first && m_current.page <= place.last;
    m_scanPage = fromHit ? m_current.page : std::clamp(forward ? place.forwardFrom : place.backwardFrom, place.first, place.last);
    m_scanLeft = place.last - place.first + 2; // this page's rest, every other page, then this one again
    m_scanFrom = fromHit ? m_current.index + (forward ? 1 : -1) : -2;
    scanStep();
}

void FindSession::scanStep()
{
    const int span = m_scanPlace.last - m_scanPlace.first + 1;
    while (m_scanLeft > 0) {
        const std::optional<int> hits = m_search->hitCountOn(m_scanPage);
        if (!hits)
            return; // not read yet: on when it is
        const int index = m_scanFrom == -2 ? (m_scanForward ? 0 : *hits - 1) : m_scanFrom;
        if (index >= 0 && index < *hits)
            return land({m_scanPage, index});
        --m_scanLeft;
        m_scanPage = m_scanPlace.first + (m_scanPage - m_scanPlace.first + (m_scanForward ? 1 : span - 1)) % span;
        m_scanFrom = -2;
    }
}

void FindSession::land(HitPosition hit)
{
    m_scanLeft = 0;
    m_current = hit;
    if (m_stepsWaiting > 0)
        return startScan(m_scanForward, m_scanPlace, m_stepsWaiting - 1, true);
    Q_EMIT currentChanged(hit);
    Q_EMIT countChanged();
}

void FindSession::searched(int page)
{
    if (m_scanLeft > 0)
        scanStep();
    Q_EMIT pageSearched(page);
    Q_EMIT countChanged();
}

} // namespace tonquil
