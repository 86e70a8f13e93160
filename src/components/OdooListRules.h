#pragma once

#include <QtGlobal>

// The two scroll rules of a record list, as pure functions of the scroll
// position and the record set's page state.
//
// p is the new vertical scroll position and q the one before it, in pixels,
// counted from the top of the content: negative while the list is pulled
// down past its top, above H - h while it is dragged past its end (h the
// visible height, H the height of the content).
struct OdooListRules
{
    // The end rule applies: the view stands at or past its end and moves
    // back up by more than one unit in one step, as it does when it springs
    // back after being dragged past its last row. While it applies the pull
    // rule does not.
    static bool atEndMovingBack(qreal p, qreal q, qreal h, qreal H);

    // Whether another page is there to read: the set is not busy and the
    // loaded pages end before the server's count (offset + limit < length).
    static bool hasNextPage(bool busy, quint32 offset, quint32 limit, quint32 length);

    // Whether the end rule reads the next page: it applies, the set is not
    // busy, and the loaded pages end before the server's count
    // (offset + limit < length).
    static bool readsNextPage(qreal p, qreal q, qreal h, qreal H, bool busy, quint32 offset, quint32 limit,
                              quint32 length);

    // The pull at the top, in percent of a quarter of the visible height:
    // quarter = trunc(trunc(h) / 4), progress = trunc(trunc(-p) / quarter * 100).
    // 0 when the list is not pulled (p >= 0) or is less than 4 units high.
    static int pullProgress(qreal p, qreal h);

    // Whether a pull refreshes: the position is above the top, the pull
    // reaches a quarter of the height (progress 100) and the set is not busy.
    static bool pullRefreshes(qreal p, qreal h, bool busy);
};
