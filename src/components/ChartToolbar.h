#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class BaseButton;
class NavBackButton;
class QLabel;
class QScrollArea;

// The bar at the top of a chart screen, in place of the action bar: a back
// button, the title area `titleDisplay` (title over subtitle), a refresh
// and a filter button.
// - back: pops the screen whose layout holds the toolbar;
// - refresh: raises requestRefresh() on the toolbar;
// - filter: puts the owning chart screen in its state "filter".
// `vHeight` is 0 until the toolbar is laid out, then its height. `sc` is
// the screen's scroller: while the charts are scrolled under the toolbar
// its background casts a shadow over them.
class ChartToolbar : public QWidget
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/buttons/BaseButton.h")
    Q_MOC_INCLUDE("components/buttons/NavBackButton.h")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY subtitleChanged)
    Q_PROPERTY(int vHeight READ vHeight NOTIFY vHeightChanged)
    Q_PROPERTY(NavBackButton* backChartBtn READ backChartBtn CONSTANT)
    Q_PROPERTY(BaseButton* refreshBtn READ refreshBtn CONSTANT)
    Q_PROPERTY(BaseButton* filterBtn READ filterBtn CONSTANT)

public:
    static constexpr const char* className = "co.velmarik.components::ChartToolbar";

    explicit ChartToolbar(QWidget* parent = nullptr);
    ~ChartToolbar() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle);

    int vHeight() const { return m_vHeight; }

    QScrollArea* sc() const { return m_sc.data(); }
    void setSc(QScrollArea* scroller);

    NavBackButton* backChartBtn() const { return m_backChartBtn; }
    BaseButton* refreshBtn() const { return m_refreshBtn; }
    BaseButton* filterBtn() const { return m_filterBtn; }
    QWidget* titleDisplay() const { return m_titleDisplay; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* subtitleLabel() const { return m_subtitleLabel; }
    QWidget* bg() const { return m_bg; }

Q_SIGNALS:
    void titleChanged();
    void subtitleChanged();
    void vHeightChanged();
    void requestRefresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void goBack();
    void openFilter();
    void updateShadow();

    QString m_title;
    QString m_subtitle;
    int m_vHeight = 0;
    QPointer<QScrollArea> m_sc;
    QWidget* m_bg;
    NavBackButton* m_backChartBtn;
    BaseButton* m_refreshBtn;
    BaseButton* m_filterBtn;
    QWidget* m_titleDisplay;
    QLabel* m_titleLabel;
    QLabel* m_subtitleLabel;
};
