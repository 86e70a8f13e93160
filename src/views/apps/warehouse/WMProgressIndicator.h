#pragma once

#include <QWidget>

// A horizontal bar filled to `percent` (0 to 100; more fills it, a share
// that is not a finite number leaves it empty) with a caption under it.
class WMProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double percent READ percent WRITE setPercent NOTIFY percentChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit WMProgressIndicator(QWidget* parent = nullptr);
    ~WMProgressIndicator() override;

    double percent() const { return m_percent; }
    void setPercent(double percent);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void percentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_percent = 0;
    QString m_caption;
};
