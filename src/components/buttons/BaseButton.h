#pragma once

#include "platform/Button.h"

// The app's push button: the platform button with its two optional skin
// parts, "iconDisplay" and "labelDisplay". It adds no behaviour: what a tap
// does is the owner's handler (clicked()). Its look comes from the theme.
// Screens read its `id` (the object name) and its `label` (the text).
class BaseButton : public platform::Button
{
    Q_OBJECT
    Q_PROPERTY(QString id READ objectName WRITE setObjectName)
    Q_PROPERTY(QString label READ text WRITE setText)

public:
    static constexpr const char* className = "co.velmarik.components.buttons::BaseButton";

    explicit BaseButton(QWidget* parent = nullptr);
    explicit BaseButton(const QString& label, QWidget* parent = nullptr);
    ~BaseButton() override;

    QString label() const { return text(); }
    void setLabel(const QString& label) { setText(label); }

    // At least as large as the skin's minimum size, so that a layout never
    // squeezes the button below what its skin draws.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
