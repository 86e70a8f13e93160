#pragma once

#include <QString>
#include <QWidget>

class BusySpinner;
class QLabel;

// A busy indicator: a filled background, a spinner (`busySpinner`, turning
// while `busy` is set) and a status text under it (`busyMessage`, showing
// `status`). Without a status it is 56 by 56 units; with one it grows to
// show the whole text on one line, wrapped only where its parent is
// narrower. It resizes itself to its size hint when the status changes.
// The owner shows and hides the whole indicator through its visibility
// while its requests run.
class BusyIndicatorWithStatus : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(uint symbolColor READ symbolColor WRITE setSymbolColor NOTIFY symbolColorChanged)
    Q_PROPERTY(uint backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    static constexpr const char* className = "co.velmarik.components::BusyIndicatorWithStatus";

    explicit BusyIndicatorWithStatus(QWidget* parent = nullptr);
    ~BusyIndicatorWithStatus() override;

    // The text shown under the spinner; unset (null) at first.
    QString status() const { return m_status; }
    void setStatus(const QString& status);

    // The spinner turns while set; false at first.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // 24-bit RGB colours: the spinner and text (0xFFFFFF at first) and the
    // background (0x333333 at first).
    uint symbolColor() const { return m_symbolColor; }
    void setSymbolColor(uint rgb);
    uint backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(uint rgb);

    BusySpinner* busySpinner() const { return m_spinner; }
    QLabel* busyMessage() const { return m_message; }

    QSize sizeHint() const override;

    static constexpr int kPaddingUnits = 4;
    static constexpr int kSpinnerUnits = 32;

Q_SIGNALS:
    void statusChanged();
    void busyChanged();
    void symbolColorChanged();
    void backgroundColorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void applySymbolColor();

    QString m_status;
    bool m_busy = false;
    uint m_symbolColor = 0xFFFFFF;
    uint m_backgroundColor = 0x333333;
    BusySpinner* m_spinner;
    QLabel* m_message;
};
