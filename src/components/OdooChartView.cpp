/*
 * Builds a chart screen out of a toolbar, a scrolling column of cards, a filter panel laid over
 * them and a busy indicator. The state "chart" shows the toolbar, and "filter" shows the panel
 * above a blurred still picture of the charts. Data arrives as a catalogue entry plus an extra
 * value packed in one variant, and the static helpers turn points into pie slices or bars with
 * axes and fitted labels. A refresh request passes through refreshLater() to refreshData(), while
 * services registered with followService() drive the indicator. The panel, the blurred picture and
 * the indicator sit outside the layout, so layoutOverlays() has to place them.
 */
#include "components/OdooChartView.h"

#include "Main.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/FilterToolbar.h"
#include "components/NumberFormatter.h"
#include "components/buttons/BaseButton.h"
#include "odoo/services/OdooService.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/PlainText.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QFontMetricsF>
#include <QtMath>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QLabel>
#include <QPainter>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using platform::dpi;
using platform::resources::getString;

// m_cardsLayout is built on m_chartArea, so m_chartArea has to be declared before it in the class.
// The chart area and the main card start without a parent; setWidget() and addWidget() below give
// them one.
OdooChartView::OdooChartView(QWidget* parent)
    : OdooView(parent)
    , m_toolbar(new ChartToolbar(this))
    , m_scroller(new QScrollArea(this))
    , m_chartArea(new QWidget)
    , m_cardsLayout(new QVBoxLayout(m_chartArea))
    , m_mainChartCard(new Card)
    , m_filterToolbar(new FilterToolbar(this))
    , m_confirmBtn(new BaseButton(getString(QStringLiteral("charts.filter.confirm")), this))
    , m_cancelBtn(new BaseButton(getString(QStringLiteral("charts.filter.cancel")), this))
    , m_busyIndicator(new BusyIndicatorWithStatus(this))
    , m_blurCover(new QLabel(this))
{
    setTitle(QString::fromLatin1(defaultTitle));
    setActionBarVisible(false);
    setDestructionPolicy(DestructionPolicy::Never);

    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_filterToolbar->setObjectName(QStringLiteral("filterToolbar"));
    m_mainChartCard->setObjectName(QStringLiteral("mainChartCard"));
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_chartArea->setObjectName(QStringLiteral("chartArea"));

    // The current title is copied by hand because titleChanged reports later changes only. The
    // filter panel's subtitle below is seeded for the same reason.
    m_toolbar->setTitle(title());
    connect(this, &platform::View::titleChanged, m_toolbar, &ChartToolbar::setTitle);
    m_toolbar->setSc(m_scroller);

    const int margin = dpi(platform::sizes::kPanelMargin);
    m_cardsLayout->setContentsMargins(margin, margin, margin, margin);
    m_cardsLayout->setSpacing(dpi(10));
    m_cardsLayout->addWidget(m_mainChartCard);
    // This stretch keeps the cards at the top and has to stay the last item: addCard() inserts
    // just before it.
    m_cardsLayout->addStretch(1);
    m_scroller->setObjectName(QStringLiteral("sc"));
    m_scroller->setWidgetResizable(true);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the chart area here. Its layout is already in place,
    // which QScrollArea needs in order to size the content.
    m_scroller->setWidget(m_chartArea);

    m_blurCover->setObjectName(QStringLiteral("blurCover"));
    m_blurCover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_blurCover->hide();


    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    column->addWidget(m_scroller, 1);

    m_filterToolbar->setTitle(getString(QStringLiteral("charts.filter.title")));
    connect(this, &platform::View::titleChanged, m_filterToolbar, &FilterToolbar::setSubtitle);
    m_filterToolbar->setSubtitle(title());
    m_filterToolbar->setToolbar({m_cancelBtn, m_confirmBtn});
    m_filterToolbar->hide();

    // A tap on the indicator goes to whatever lies beneath it, so a status on show does not block
    // the charts or the filter panel.
    m_busyIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_busyIndicator->hide();

    connect(m_toolbar, &ChartToolbar::requestRefresh, this, &OdooChartView::refreshLater);
    // Confirm schedules a refresh and leaves the state as it is. Cancel returns to "chart" without
    // a refresh.
    connect(m_confirmBtn, &BaseButton::clicked, this, &OdooChartView::refreshLater);
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] { setCurrentState(QStringLiteral("chart")); });
}

OdooChartView::~OdooChartView() = default;

// Packs two elements in a fixed order, the entry's fields and then the extra value, for entryOf()
// and extraOf() to read back by position. An undefined extra is stored as null, so the second
// place is filled either way.
QVariant OdooChartView::chartData(const CatalogueEntry& entry, const QJsonValue& extra)
{
    return QVariant::fromValue(QJsonArray{entry.fields(), extra.isUndefined() ? QJsonValue(QJsonValue::Null) : extra});
}

// Compares exact types instead of asking whether the variant converts, so a plain string or number
// gives an empty list. Objects inside a JSON array come out as QVariantMap, the form toEntry()
// then receives for data made by chartData().
QVariantList OdooChartView::listOf(const QVariant& data)
{
    if (data.metaType() == QMetaType::fromType<QJsonArray>())
        return data.toJsonArray().toVariantList();
    if (data.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue value = data.toJsonValue();
        return value.isArray() ? value.toArray().toVariantList() : QVariantList();
    }
    if (data.metaType() == QMetaType::fromType<QVariantList>())
        return data.toList();
    return {};
}

// Accepts an entry in four forms, because the list may hold entries or JSON directly, or maps once
// listOf() has converted a JSON array. Any other type gives a default entry, not an error.
CatalogueEntry OdooChartView::toEntry(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<CatalogueEntry>())
        return value.value<CatalogueEntry>();
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return CatalogueEntry(value.toJsonObject());
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return CatalogueEntry(jsonv::toObject(value.toJsonValue()));
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return CatalogueEntry(QJsonObject::fromVariantMap(value.toMap()));
    return CatalogueEntry();
}

CatalogueEntry OdooChartView::entryOf(const QVariant& data)
{
    const QVariantList list = listOf(data);
    return list.isEmpty() ? CatalogueEntry() : toEntry(list.first());
}

// Missing data, a list with one element, an invalid second element and a stored null all read as
// null, so a caller cannot tell them apart.
QJsonValue OdooChartView::extraOf(const QVariant& data)
{
    const QVariantList list = listOf(data);
    if (list.size() < 2 || !list.at(1).isValid())
        return QJsonValue::Null;
    const QJsonValue extra = QJsonValue::fromVariant(list.at(1));
    return extra.isUndefined() ? QJsonValue(QJsonValue::Null) : extra;
}

// The limits are strict, so a value exactly on one keeps the smaller unit: 1,000 is written in
// full, 1,001 becomes "1k", and 1,000,000 becomes "1,000k". NaN and the infinities give an empty
// text through NumberFormatter.
QString OdooChartView::valueLabelFunction(double value)
{
    NumberFormatter formatter;
    formatter.setFractionalDigits(0);
    if (std::isnan(value) || std::isinf(value))
        return formatter.format(value);
    if (value > 1e9 || value < -1e9)
        return formatter.format(value / 1e9) + QLatin1Char('b');
    if (value > 1e6 || value < -1e6)
        return formatter.format(value / 1e6) + QLatin1Char('m');
    if (value > 1e3 || value < -1e3)
        return formatter.format(value / 1e3) + QLatin1Char('k');
    // -0.4 rounds to "-0"; a zero has no sign.
    const QString text = formatter.format(value);
    return std::round(value) == 0 ? formatter.format(0) : text;
}

// Makes an axis that contains zero and has rounded ends. With 0 to 2,000 and tickCount 5 the rough
// step is 500, but its labels would be 0, 500, 1,000, 2k, 2k; the repeat rejects it and the step
// 1,000 gives 0, 1,000, 2k. tickCount is therefore a wish, not a promise. The axis comes back
// without a parent, and the caller has to hand it to a chart.
QCategoryAxis* OdooChartView::makeValueAxis(double min, double max, int tickCount)
{
    if (std::isnan(min) || std::isinf(min))
        min = 0;
    if (std::isnan(max) || std::isinf(max))
        max = 0;
    min = qMin(min, 0.0);
    max = qMax(max, 0.0);
    // After the two lines above, min is at most 0 and max at least 0, so this is true when both
    // are 0. The range then becomes 0 to 1, which keeps the logarithm below away from zero.
    if (max - min <= 0)
        max = min + 1;
    // At least two ticks, since the next line divides by tickCount - 1.
    tickCount = qMax(2, tickCount);
    const double rough = (max - min) / (tickCount - 1);
    double magnitude = std::pow(10.0, std::floor(std::log10(rough)));

    // The smallest round step (1, 2 or 5 times a power of ten) at least as
    // large as the rough one whose tick labels all differ: labels in
    // thousands or millions are rounded, so 1,500 and 2,000 would both read
    // "2k".
    double low = 0;
    QList<QPair<QString, double>> ticks;
    auto tryStep = [&](double step) {
        low = std::floor(min / step) * step;
        const double high = std::ceil(max / step) * step;
        ticks.clear();
        QSet<QString> labels;
        // The half step of slack keeps the last tick when repeated addition drifts slightly above
        // high.
        for (double v = low; v <= high + step / 2; v += step) {
            // Adding steps up from a negative low can miss zero by a tiny remainder; such a value
            // is set to exactly 0.
            const double tick = std::abs(v) < step / 1e6 ? 0.0 : v;
            ticks.append({valueLabelFunction(tick), tick});
            labels.insert(ticks.last().first);
        }
        return labels.size() == ticks.size();
    };
    bool distinct = false;
    // Twelve decades bound the search. If none gives distinct labels, the ticks of the last step
    // tried are used and the loop below tells equal labels apart.
    for (int decade = 0; decade < 12 && !distinct; ++decade, magnitude *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (factor * magnitude >= rough && tryStep(factor * magnitude)) {
                distinct = true;
                break;
            }
        }
    }

    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(low);
    QStringList used;
    // The ticks run upwards, as QCategoryAxis requires: it ignores a category whose end is not
    // above the previous one.
    for (const auto& [text, value] : std::as_const(ticks)) {
        QString label = text;
        // The axis keeps one tick per label text.
        while (used.contains(label))
            label += QChar(0x200B);
        used << label;
        axis->append(label, value);
    }
    axis->setRange(low, ticks.isEmpty() ? low + 1 : ticks.last().second);
    axis->setTruncateLabels(false);
    return axis;
}

// Reuses the slices already in the series, so their colours and connections survive a refresh;
// surplus ones are removed from the end, which also deletes them. The series should already belong
// to a chart, because fitPieLabels() returns at once without one and then does not follow size
// changes either.
void OdooChartView::fillPie(QPieSeries* series, const QList<ChartPoint>& points)
{
    if (!series)
        return;
    while (series->count() > points.size())
        series->remove(series->slices().constLast());
    const QList<QPieSlice*> slices = series->slices();
    for (qsizetype i = 0; i < points.size(); ++i) {
        // A pie has no room for a negative share.
        const double value = qMax(0.0, points.at(i).value);
        QPieSlice* slice = i < slices.size() ? slices.at(i) : nullptr;
        // Slice labels take rich text.
        const QString label = platform::richTextEscaped(points.at(i).label);
        if (!slice) {
            slice = new QPieSlice(label, value);
            series->append(slice);
        } else {
            slice->setValue(value);
            slice->setLabel(label);
        }
        slice->setLabelVisible(true);
    }
    fitPieLabels(series);
}

void OdooChartView::fitPieLabels(QPieSeries* series)
{
    QChart* chart = series ? series->chart() : nullptr;
    if (!chart)
        return;
    // The property marks the series as connected, so repeated fills do not stack up handlers. With
    // the series as context, the connection ends when the series is deleted.
    if (!series->property("_fitsLabels").toBool()) {
        series->setProperty("_fitsLabels", true);
        QObject::connect(chart, &QChart::plotAreaChanged, series, [series] { fitPieLabels(series); });
    }
    // Qt Charts draws an outside label at the end of an arm of
    // armFactor * radius, 5 pixels off the pie, and cuts the label at the
    // plot area's edge. Each slice's label bounds the radius by where it
    // ends, sideways and up or down. The pie shrinks for its labels down to
    // a size still worth reading; a label that fits no such pie is not
    // shown (the ranking's list names every slice).
    constexpr qreal kGap = 5;
    constexpr qreal kArmFactor = 0.1;
    constexpr qreal kLargest = 0.7;
    constexpr qreal kSmallest = 0.45;
    const QRectF plot = chart->plotArea();
    const qreal side = qMin(plot.width(), plot.height());
    if (side <= 0)
        return;
    // Measured as Qt Charts lays the label out: a text item of the label's
    // font, its text taken as HTML, with the item's document margins.
    QGraphicsTextItem measure;
    measure.document()->setDocumentMargin(4);
    const qreal margin = 2;
    const QList<QPieSlice*> slices = series->slices();
    QList<qreal> bounds;
    for (QPieSlice* slice : slices) {
        slice->setLabelArmLengthFactor(kArmFactor);
        // Starts from the largest radius allowed, so a slice without a label does not limit the
        // pie.
        qreal bound = side * kLargest / 2;
        if (!slice->label().isEmpty()) {
            measure.setFont(slice->labelFont());
            measure.setHtml(slice->label());
            const QSizeF text = measure.boundingRect().size();
            // Qt Charts keeps an arm from pointing straight down.
            qreal degrees = std::fmod(slice->startAngle() + slice->angleSpan() / 2, 360.0);
            if (degrees < 0)
                degrees += 360;
            if (degrees > 170 && degrees < 180)
                degrees = 170;
            else if (degrees > 180 && degrees < 190)
                degrees = 190;
            // Pie angles start at twelve o'clock and run clockwise, so the sine gives the sideways
            // part and the cosine the vertical part.
            const qreal angle = qDegreesToRadians(degrees);
            const qreal across = qAbs(std::sin(angle));
            const qreal down = qAbs(std::cos(angle));
            const qreal reach = 1 + kArmFactor + (slice->isExploded() ? slice->explodeDistanceFactor() : 0);
            const qreal width = text.width() + margin;
            const qreal height = text.height() + margin;
            // Solves across * (reach * radius + gap) + width = half the plot width for the radius.
            // In a 400 by 300 plot, a slice pointing right with width 90 gives (200 - 90 - 5) /
            // 1.1, about 95, below the largest radius of 105. An arm that is almost vertical is
            // skipped to avoid dividing by nearly zero.
            if (across > 0.01)
                bound = qMin(bound, (plot.width() / 2 - width - kGap * across) / (reach * across));
            if (down > 0.01)
                bound = qMin(bound, (plot.height() / 2 - height - kGap * down) / (reach * down));
        }
        bounds << bound;
    }
    qreal radius = side * kLargest / 2;
    // A bound counts for no less than the smallest radius, so one long label cannot shrink the pie
    // further. In the same 300-pixel-high plot that floor is 67.5: a label with bound 57 brings
    // the pie down to 67.5 and is then hidden by the comparison with its raw bound below.
    for (qreal bound : std::as_const(bounds))
        radius = qMin(radius, qMax(bound, side * kSmallest / 2));
    for (qsizetype i = 0; i < slices.size(); ++i)
        slices.at(i)->setLabelVisible(!slices.at(i)->label().isEmpty() && bounds.at(i) >= radius);
    // The pie size is a share of the plot's shorter side, hence diameter over side: a radius of 95
    // on a side of 300 gives about 0.63.
    series->setPieSize(qBound(kSmallest, 2 * radius / side, kLargest));
}

namespace {

// Category axes keep one entry per text: labels that come out alike are
// told apart by invisible marks.
QStringList distinctLabels(const QList<OdooChartView::ChartPoint>& points)
{
    QStringList labels;
    for (const OdooChartView::ChartPoint& p : points) {
        // Axis labels take rich text.
        QString label = platform::richTextEscaped(p.label);
        // Two points named "Draft" become "Draft" and "Draft" plus one mark, and a third gets two
        // marks. Without this the axis would drop the repeats, and the names after them would
        // stand at the wrong bars.
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
    }
    return labels;
}

} // namespace

// Fills the first bar set of the series and adapts the axes to it. The series has to be in the
// chart already, since attachAxis() does not work on a series without one. The set and the
// category axis are kept between calls, while the value axis is built anew from the new range.
void OdooChartView::fillBars(QChart* chart, QAbstractBarSeries* series, const QList<ChartPoint>& given,
                             Qt::Alignment valueAxis)
{
    if (!chart || !series)
        return;
    // Horizontal bars go up from the bottom: the first point is drawn last,
    // so it stands at the top.
    QList<ChartPoint> points = given;
    if (series->type() == QAbstractSeries::SeriesTypeHorizontalBar)
        std::reverse(points.begin(), points.end());
    QBarSet* set = series->barSets().value(0);
    if (!set) {
        set = new QBarSet(QString());
        series->append(set);
    }
    if (set->count() > points.size())
        set->remove(int(points.size()), set->count() - int(points.size()));
    // Both limits start at 0, so bars are measured from zero and an empty list still gives a valid
    // range.
    double low = 0;
    double high = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double value = points.at(i).value;
        if (i < set->count())
            set->replace(int(i), value);
        else
            set->append(value);
        low = qMin(low, value);
        high = qMax(high, value);
    }

    const Qt::Alignment categorySide = valueAxis == Qt::AlignBottom ? Qt::AlignLeft : Qt::AlignBottom;
    QBarCategoryAxis* categories = nullptr;
    for (QAbstractAxis* axis : chart->axes()) {
        if (auto* c = qobject_cast<QBarCategoryAxis*>(axis))
            categories = c;
    }
    if (!categories) {
        categories = new QBarCategoryAxis;
        chart->addAxis(categories, categorySide);
        series->attachAxis(categories);
    }
    categories->setCategories(distinctLabels(points));
    // Names are shown whole: standing upright under columns when there are
    // many of them.
    categories->setTruncateLabels(false);
    // The angle is set on both sides of the limit because the axis is reused: a refresh from six
    // points to three has to turn the names level again.
    if (categorySide == Qt::AlignBottom)
        categories->setLabelsAngle(points.size() > 4 ? -90 : 0);

    // Removes the value axis of the previous fill; QBarCategoryAxis is not a QCategoryAxis, so the
    // names stay. removeAxis() gives ownership back, hence the delete. The loop runs over a list
    // returned by value, so removing an axis does not disturb it.
    for (QAbstractAxis* axis : chart->axes()) {
        if (qobject_cast<QCategoryAxis*>(axis)) {
            chart->removeAxis(axis);
            delete axis;
        }
    }
    QCategoryAxis* values = makeValueAxis(low, high);
    chart->addAxis(values, valueAxis);
    series->attachAxis(values);
}

// Undoes the reversal made by fillBars(): with five horizontal bars, bar 0 at the bottom is point
// 4 and bar 4 is point 0. Columns keep their index. An index outside the set gives -1, which
// callers have to check before using it on their points.
int OdooChartView::pointIndexOfBar(const QAbstractBarSeries* series, int barIndex)
{
    if (!series || barIndex < 0)
        return -1;
    const QBarSet* set = series->barSets().value(0);
    const int count = set ? set->count() : 0;
    if (barIndex >= count)
        return -1;
    return series->type() == QAbstractSeries::SeriesTypeHorizontalBar ? count - 1 - barIndex : barIndex;
}

// Names other than "chart" and "filter" are ignored, and setting the present state again does
// nothing. The signal comes last, when the widgets already match the new state.
void OdooChartView::setCurrentState(const QString& state)
{
    if (state != QLatin1String("chart") && state != QLatin1String("filter"))
        return;
    if (state == m_currentState)
        return;
    m_currentState = state;
    const bool filter = state == QLatin1String("filter");
    m_toolbar->setVisible(!filter);
    m_filterToolbar->setVisible(filter);
    if (filter) {
        // The charts as they stand, blurred, under the panel.
        m_blurRadius = m_filterBlur;
        m_blurCover->setPixmap(blurredChartArea(m_blurRadius));
        m_blurCover->show();
        // The order of the raise calls sets the stack: picture, then panel, then busy indicator on
        // top.
        m_blurCover->raise();
        m_filterToolbar->raise();
        m_busyIndicator->raise();
        layoutOverlays();
    } else {
        m_blurRadius = 0;
        m_blurCover->hide();
        // Drops the picture, which is as large as the screen's contents and is taken afresh at the
        // next opening of the filter.
        m_blurCover->clear();
    }
    Q_EMIT currentStateChanged();
}

// Outside the filter state the radius is just stored for the next opening; while the filter is
// open the picture is taken again at once.
void OdooChartView::setFilterBlur(qreal radius)
{
    m_filterBlur = radius;
    if (m_currentState == QLatin1String("filter")) {
        m_blurRadius = radius;
        m_blurCover->setPixmap(blurredChartArea(radius));
    }
}

QPixmap OdooChartView::blurredChartArea(qreal radius) const
{
    const QRect area = contentsRect();
    if (area.isEmpty())
        return QPixmap();
    // A picture of the visible charts, blurred both ways on the app's
    // background. (A blur effect on the living widgets cannot render the
    // charts' own views.)
    QPixmap shot(m_scroller->size());
    shot.fill(Main::backgroundColor);
    // Renders the viewport instead of the scroll area, so scroll bars stay out of the picture.
    // DrawChildren alone leaves out the viewport's own background, and the fill above shows
    // through.
    m_scroller->viewport()->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    QGraphicsScene scene;
    scene.setBackgroundBrush(Main::backgroundColor);
    QGraphicsPixmapItem* item = scene.addPixmap(shot);
    // Puts the picture where the scroll area lies within the contents, so the blurred charts line
    // up with the real ones when the cover spans contentsRect().
    item->setPos(m_scroller->geometry().topLeft() - area.topLeft());
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    blur->setBlurRadius(radius);
    item->setGraphicsEffect(blur);
    QPixmap out(area.size());
    out.fill(Main::backgroundColor);
    QPainter painter(&out);
    scene.render(&painter, QRectF(QPointF(), area.size()), QRectF(QPointF(), area.size()));
    painter.end();
    return out;
}

// Takes the title from the entry's "label" when there is one; otherwise the default title from the
// constructor stays. Through titleChanged the new title reaches both the toolbar and the filter
// panel's subtitle.
void OdooChartView::onCreationComplete()
{
    OdooView::onCreationComplete();
    const QVariantList list = listOf(data());
    if (!list.isEmpty()) {
        const CatalogueEntry first = toEntry(list.first());
        if (first.has(QStringLiteral("label")))
            setTitle(jsonv::toText(first.fields().value(QStringLiteral("label"))));
    }
}

void OdooChartView::refreshData() {}

void OdooChartView::refreshLater()
{
    platform::callLater(this, [this] { refreshData(); });
}

void OdooChartView::setFilterContent(const QList<QWidget*>& inputs)
{
    m_filterToolbar->setContent(inputs);
}

void OdooChartView::addCard(Card* card)
{
    if (!card)
        return;
    // Before the closing stretch.
    m_cardsLayout->insertWidget(m_cardsLayout->count() - 1, card);
}

// Null and an already followed service are ignored, as a second set of connections would run each
// handler twice. The closing updateBusy() picks up a service that is already working when it is
// added.
void OdooChartView::followService(OdooService* service)
{
    if (!service || m_services.contains(service))
        return;
    m_services << service;
    connect(service, &OdooService::busyChanged, this, [this, service] {
        // A failure message goes away when the same service starts a new call; another service's
        // call merely covers it while that call runs.
        if (service->busy() && m_failed == service)
            m_failed = nullptr;
        updateBusy();
    });
    connect(service, &OdooService::statusChange, this, &OdooChartView::updateBusy);
    auto failed = [this, service] {
        m_failed = service;
        updateBusy();
    };
    connect(service, &OdooService::oeError, this, failed);
    connect(service, &OdooService::fault, this, failed);
    updateBusy();
}

// The first busy service in the order of registration supplies the status, and work in progress
// takes precedence over a failure. A failure text stays visible, with the busy flag off, until its
// service works again. Entries whose service has been deleted read as null and are skipped.
void OdooChartView::updateBusy()
{
    OdooService* busy = nullptr;
    for (const QPointer<OdooService>& s : std::as_const(m_services)) {
        if (s && s->busy()) {
            busy = s.data();
            break;
        }
    }
    if (busy) {
        m_busyIndicator->setStatus(busy->status());
        m_busyIndicator->setBusy(true);
        m_busyIndicator->show();
    } else if (m_failed && !m_failed->status().isEmpty()) {
        m_busyIndicator->setStatus(m_failed->status());
        m_busyIndicator->setBusy(false);
        m_busyIndicator->show();
    } else {
        m_busyIndicator->setBusy(false);
        m_busyIndicator->hide();
    }
    m_busyIndicator->raise();
    // The indicator is sized from its size hint, which can change with the status text, so it is
    // centred again after each update.
    layoutOverlays();
}

void OdooChartView::resizeEvent(QResizeEvent* event)
{
    OdooView::resizeEvent(event);
    layoutOverlays();
}

// The panel and the picture cover the whole contents; the indicator is centred at its own size,
// with a lower limit. In an 800 by 600 area starting at 0,0, an indicator of 120 by 90 pixels goes
// to 339, 254, because QRect::center() is 399, 299.
void OdooChartView::layoutOverlays()
{
    m_filterToolbar->setGeometry(contentsRect());
    m_blurCover->setGeometry(contentsRect());
    const QSize busy = m_busyIndicator->sizeHint().expandedTo(QSize(dpi(120), dpi(90)));
    const QRect area = contentsRect();
    m_busyIndicator->setGeometry(area.center().x() - busy.width() / 2, area.center().y() - busy.height() / 2,
                                 busy.width(), busy.height());
}
