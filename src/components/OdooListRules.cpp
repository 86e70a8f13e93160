/*
 * Decides from positions, heights and page counters alone when a list reads on or refreshes,
 * keeping no state between calls.
 */
#include "components/OdooListRules.h"

#include <climits>
#include <cmath>

bool OdooListRules::atEndMovingBack(qreal p, qreal q, qreal h, qreal H)
{
    return p >= H - h && p + 1 < q;
}

bool OdooListRules::readsNextPage(qreal p, qreal q, qreal h, qreal H, bool busy, quint32 offset, quint32 limit,
                                  quint32 length)
{
    return atEndMovingBack(p, q, h, H) && hasNextPage(busy, offset, limit, length);
}

bool OdooListRules::hasNextPage(bool busy, quint32 offset, quint32 limit, quint32 length)
{
    // The 64-bit sum cannot wrap around as a 32-bit one could.
    return !busy && quint64(offset) + quint64(limit) < quint64(length);
}

int OdooListRules::pullProgress(qreal p, qreal h)
{
    // The negated test also returns 0 for NaN.
    if (!(p < 0))
        return 0;
    // With h 403 the quarter is 100, so a pull of 50.9 gives 50.
    const qint64 quarter = qint64(std::trunc(h)) / 4;
    if (quarter <= 0)
        return 0;
    const double pulled = std::trunc(-p);
    const double progress = std::trunc(pulled / double(quarter) * 100.0);
    return progress > double(INT_MAX) ? INT_MAX : int(progress);
}

bool OdooListRules::pullRefreshes(qreal p, qreal h, bool busy)
{
    return p < 0 && !busy && pullProgress(p, h) >= 100;
}
