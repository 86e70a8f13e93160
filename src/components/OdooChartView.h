#pragma once

#include "components/OdooView.h"
#include "data/CatalogueEntry.h"

#include <QJsonValue>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

class BaseButton;
class BusyIndicatorWithStatus;
class Card;
class ChartToolbar;
class FilterToolbar;
class OdooService;
class QAbstractBarSeries;
class QCategoryAxis;
class QChart;
class QPieSeries;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The base of the chart screens. A chart screen hides the action bar and
// shows its own ChartToolbar (back, title, refresh, filter), its cards in a
// scrolled chart area, a FilterToolbar laid over the whole screen and a busy
// indicator; it stays alive while another screen covers it.
//
// Its data is the two-element list the chart menu pushes: the catalogue
// entry and an extra value (null, or [record id] from a record form); see
// chartData(). On creation the entry's `label` becomes the title (else the
// title stays "Chart & Analytics"); the toolbar shows the title.
//
// States: "chart" (initial: toolbar shown, filter panel hidden, chart area
// sharp) and "filter" (toolbar hidden, filter panel shown, chart area
// blurred by filterBlur() both ways). The toolbar's filter button sets
// "filter"; its requestRefresh and the confirm button run refreshData() on
// the next frame; the cancel button sets "chart" at once, with no read.
//
// A screen lays itself out by giving the filter panel its inputs
// (setFilterContent) and adding its cards (addCard; mainChartCard() is
// there from the start, added first), and implements refreshData(), which
// reads with the inputs' values and sets "chart".
class OdooChartView : public OdooView
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/BusyIndicatorWithStatus.h")
    Q_MOC_INCLUDE("components/Card.h")
    Q_MOC_INCLUDE("components/ChartToolbar.h")
    Q_MOC_INCLUDE("components/FilterToolbar.h")
    Q_MOC_INCLUDE("components/buttons/BaseButton.h")
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)
    Q_PROPERTY(ChartToolbar* toolbar READ toolbar CONSTANT)
    Q_PROPERTY(FilterToolbar* filterToolbar READ filterToolbar CONSTANT)
    Q_PROPERTY(Card* mainChartCard READ mainChartCard CONSTANT)
    Q_PROPERTY(BusyIndicatorWithStatus* busyIndicator READ busyIndicator CONSTANT)
    Q_PROPERTY(BaseButton* confirmBtn READ confirmBtn CONSTANT)
    Q_PROPERTY(BaseButton* cancelBtn READ cancelBtn CONSTANT)

public:
    static constexpr const char* defaultTitle = "Chart & Analytics";
    static constexpr qreal kDefaultFilterBlur = 150;

    explicit OdooChartView(QWidget* parent = nullptr);
    ~OdooChartView() override;

    // The data a chart screen is pushed with: [entry fields, extra] as a
    // JSON array (extra null when opened from the menu's lists).
    static QVariant chartData(const CatalogueEntry& entry, const QJsonValue& extra = QJsonValue::Null);
    // The entry and the extra value of such data; also takes a QVariantList
    // whose first element is a CatalogueEntry, a JSON object or a map. A
    // null entry and Null extra for anything else.
    static CatalogueEntry entryOf(const QVariant& data);
    static QJsonValue extraOf(const QVariant& data);
    // The elements of a list given as a JSON array or a variant list; empty
    // for anything else.
    static QVariantList listOf(const QVariant& data);
    // A CatalogueEntry, JSON object or map as an entry; a null entry else.
    static CatalogueEntry toEntry(const QVariant& value);

    CatalogueEntry entry() const { return entryOf(data()); }
    QJsonValue extra() const { return extraOf(data()); }

    // The label of a chart value for axes and data labels: above 1e9 (or
    // below -1e9) in thousand millions with "b", above 1e6 in millions with
    // "m", above 1e3 in thousands with "k", else the value; each formatted
    // with no decimals in the application's locale with its grouping
    // (999,999 is "1,000k"; 1,000 itself is "1,000").
    static QString valueLabelFunction(double value);

    // A value axis from min to max (widened to nice round ticks, 0 always
    // within) whose tick labels come from valueLabelFunction.
    static QCategoryAxis* makeValueAxis(double min, double max, int tickCount = 5);

    // One wedge, bar or column: its label and value.
    struct ChartPoint
    {
        QString label;
        double value = 0;
    };
    // Gives the series one slice per point, in order: slices there are take
    // the new values (so the series animates from the old ones), extra ones
    // are added or removed. Labels show on the slices. Explode radii and the
    // start angle stay as they are.
    static void fillPie(QPieSeries* series, const QList<ChartPoint>& points);
    // Sizes the pie of series so that every slice's label, drawn outside
    // the pie, fits the chart's plot area whole; again whenever the plot
    // area changes size.
    static void fitPieLabels(QPieSeries* series);
    // Gives the series' first bar set (made when missing) one bar per point
    // and the chart a category axis of the labels and a value axis
    // (makeValueAxis) for the values; valueAxis is the side of the values
    // (Qt::AlignLeft for columns, Qt::AlignBottom for horizontal bars).
    // Bars that exist take the new values, so the series animates.
    // Horizontal bars show the first point at the top, so their bar k is
    // point count - 1 - k: see pointIndexOfBar.
    static void fillBars(QChart* chart, QAbstractBarSeries* series, const QList<ChartPoint>& points,
                         Qt::Alignment valueAxis);
    // The point that the bar at barIndex (as a tap on the series gives it)
    // shows; -1 outside the bars.
    static int pointIndexOfBar(const QAbstractBarSeries* series, int barIndex);

    QString currentState() const { return m_currentState; }
    // "chart" or "filter"; other names are ignored.
    virtual void setCurrentState(const QString& state);

    ChartToolbar* toolbar() const { return m_toolbar; }
    FilterToolbar* filterToolbar() const { return m_filterToolbar; }
    Card* mainChartCard() const { return m_mainChartCard; }
    BusyIndicatorWithStatus* busyIndicator() const { return m_busyIndicator; }
    BaseButton* confirmBtn() const { return m_confirmBtn; }
    BaseButton* cancelBtn() const { return m_cancelBtn; }
    QScrollArea* scroller() const { return m_scroller; }
    QWidget* chartArea() const { return m_chartArea; }

    // The blur of the chart area in "filter" (150 unless a screen sets it).
    qreal filterBlur() const { return m_filterBlur; }
    void setFilterBlur(qreal radius);
    // The chart area's blur radius now: 0 in "chart".
    qreal chartAreaBlur() const { return m_blurRadius; }
    // The picture laid over the chart area in "filter": the charts as they
    // stood when the panel opened, blurred.
    QLabel* blurCover() const { return m_blurCover; }

Q_SIGNALS:
    void currentStateChanged();

protected:
    // Takes the title from the entry; subclasses call the base first.
    void onCreationComplete() override;

    // The screen's refresh step: reads with the filter inputs' values and
    // sets "chart". The base has nothing to read.
    virtual void refreshData();
    // refreshData() on the next frame.
    void refreshLater();

    // The filter inputs, in order, in the filter panel.
    void setFilterContent(const QList<QWidget*>& inputs);
    // Adds a card below the ones there are.
    void addCard(Card* card);

    // The busy indicator follows these services: shown with the status of
    // the first busy one while any is busy; after a failed read it keeps
    // showing the failure status (no spinner) until the next read starts.
    void followService(OdooService* service);

    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap blurredChartArea(qreal radius) const;
    void updateBusy();
    void layoutOverlays();

    QString m_currentState = QStringLiteral("chart");
    qreal m_filterBlur = kDefaultFilterBlur;
    ChartToolbar* m_toolbar;
    QScrollArea* m_scroller;
    QWidget* m_chartArea;
    QVBoxLayout* m_cardsLayout;
    Card* m_mainChartCard;
    FilterToolbar* m_filterToolbar;
    BaseButton* m_confirmBtn;
    BaseButton* m_cancelBtn;
    BusyIndicatorWithStatus* m_busyIndicator;
    QLabel* m_blurCover;
    qreal m_blurRadius = 0;
    QList<QPointer<OdooService>> m_services;
    QPointer<OdooService> m_failed;
};
