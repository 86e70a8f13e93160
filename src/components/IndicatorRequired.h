#pragma once

#include <QWidget>

class QLabel;

// The required-field marker: a fixed 50 by 17 unit filled rectangle with a
// short label ("required" from the string bundle).
class IndicatorRequired : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components::IndicatorRequired";

    explicit IndicatorRequired(QWidget* parent = nullptr);
    ~IndicatorRequired() override;

    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
};
