#pragma once

#include <QWidget>

class QLabel;

// The pull indicator of a record list: a full-width bar with a background,
// a base line, the status label stat and the indicator line, whose width the
// list sets in percent of the bar's width as the user pulls (more than 100
// is drawn as the full width). While busy the indicator runs the whole width
// in the theme colour.
class HSwipeRefresh : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(uint fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(int indicatorPercent READ indicatorPercent WRITE setIndicatorPercent NOTIFY indicatorPercentChanged)

public:
    static constexpr const char* className = "co.velmarik.components::HSwipeRefresh";
    explicit HSwipeRefresh(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    // The status label's size in design units (14 at first).
    uint fontSize() const { return m_fontSize; }
    void setFontSize(uint units);

    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // The indicator's width in percent of the bar (0 at first).
    int indicatorPercent() const { return m_percent; }
    void setIndicatorPercent(int percent);

    QLabel* stat() const { return m_stat; }
    QWidget* indicator() const { return m_indicator; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void textChanged();
    void fontSizeChanged();
    void busyChanged();
    void indicatorPercentChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutParts();

    QString m_text;
    uint m_fontSize = 14;
    bool m_busy = false;
    int m_percent = 0;
    QLabel* m_stat;
    QWidget* m_line;
    QWidget* m_indicator;
};
