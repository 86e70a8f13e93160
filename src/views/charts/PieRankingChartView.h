#pragma once

#include "components/ItemList.h"
#include "views/charts/RankingChartView.h"

#include <QChartView>

class ItemList;
class QBarSeries;
class QPieSeries;

// A ranking drawn as a pie, with two drill-downs from a tapped wedge (the
// template of the seven pie ranking screens, which differ only in their
// settings):
// - `mainChartCard`: the ranking pie `pieChart` (`pieSeries`) of
//   shownRows(oeGroup), one wedge per row sized by V and labelled by
//   getPieLabel, in the sorted order; the list `list` of the same rows;
// - a card with the column chart `lineChart` (`lineSeries`): the tapped
//   group's history, `oeGroup2` grouped by "date", in the server's order;
// - a card with the pie `pieChart3` (`pieSeries3`): the tapped group ranked
//   by the second grouping field S, through `oeGroup3`, with its own
//   "Others".
// A tap on ranking wedge i pulls it out (only it, by a fifth of the radius),
// turns the pie so that it begins at angle 0, redraws, and one frame later
// runs getGroup2(i) and getGroup3(i) for row i of the shown rows (the
// "Others" row reads the groups it holds, groupTerm). A tap on a second-grouping wedge pulls it
// out and turns that pie only.
class PieRankingChartView : public RankingChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/group/OdooGroupRead.h")
    Q_PROPERTY(OdooGroupRead* oeGroup3 READ oeGroup3 CONSTANT)

public:
    static constexpr qreal kExplode = 0.2;

    PieRankingChartView(const Settings& settings, const QString& secondField, QWidget* parent = nullptr);
    ~PieRankingChartView() override;

    QString secondField() const { return m_secondField; }

    OdooGroupRead* oeGroup3() const { return m_oeGroup3; }
    QChartView* pieChart() const { return m_pieChart; }
    QPieSeries* pieSeries() const { return m_pieSeries; }
    QChartView* lineChart() const { return m_lineChart; }
    QBarSeries* lineSeries() const { return m_lineSeries; }
    QChartView* pieChart3() const { return m_pieChart3; }
    QPieSeries* pieSeries3() const { return m_pieSeries3; }
    ItemList* list() const { return m_list; }
    Card* historyCard() const { return m_historyCard; }
    Card* secondCard() const { return m_secondCard; }

    // Wedge labels: the display name of the row's D (S) pair, "Others" for
    // the folded row.
    QString getPieLabel(const QJsonValue& row) const;
    QString getPieLabel3(const QJsonValue& row) const;

    // The tap handlers of the two pies (index of the wedge).
    void pieChart_itemClickHandler(int index);
    void pieChart3_itemClickHandler(int index);
    // The drill-down reads for row index of the ranking's shown rows;
    // nothing for an index outside them.
    void getGroup2(int index);
    void getGroup3(int index);

protected:
    void showRanking() override;
    // The row class of `list` (by default the group's name over its value
    // label).
    void setListRenderer(ItemList::RendererFactory factory);

private:
    static void pullOut(QPieSeries* series, int index);
    QJsonArray drillDomain(int index) const;
    void showHistory();
    void showSecond();

    QString m_secondField;
    OdooGroupRead* m_oeGroup3;
    QPieSeries* m_pieSeries;
    QChartView* m_pieChart;
    ItemList* m_list;
    Card* m_historyCard;
    QBarSeries* m_lineSeries;
    QChartView* m_lineChart;
    Card* m_secondCard;
    QPieSeries* m_pieSeries3;
    QChartView* m_pieChart3;
    int m_exploded = -1;
    int m_exploded3 = -1;
};
