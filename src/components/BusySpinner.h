#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A round busy spinner: twelve spokes, the bright one going round while
// `busy` is set and the spinner is visible. With animations off it stands
// still (the spokes are drawn, nothing turns).
class BusySpinner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(QColor symbolColor READ symbolColor WRITE setSymbolColor)

public:
    explicit BusySpinner(QWidget* parent = nullptr);
    ~BusySpinner() override;

    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    QColor symbolColor() const { return m_color; }
    void setSymbolColor(const QColor& color);

    // Whether the spokes are turning now.
    bool isTurning() const;

Q_SIGNALS:
    void busyChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    bool m_busy = false;
    QColor m_color = Qt::white;
    int m_step = 0;
    QTimer* m_timer;
};
