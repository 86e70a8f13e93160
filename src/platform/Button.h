#pragma once

#include "platform/SkinnableWidget.h"

#include <QIcon>

namespace platform {

// The toolkit's push button: a skinnable control with a text and an icon.
// Its skin states are "up", "over", "down" and "disabled"; it shows its text
// in the skin part "labelDisplay" (a QLabel) and its icon in "iconDisplay"
// (a QLabel), where the skin has them. Without a skin it draws its text
// plainly. It is accessible as a push button named by its text (or by its
// accessibleName when one is set).
class Button : public SkinnableWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(bool down READ isDown NOTIFY downChanged)

public:
    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QString& text, QWidget* parent = nullptr);
    ~Button() override;

    QString text() const;
    void setText(const QString& text);
    QIcon icon() const;
    void setIcon(const QIcon& icon);
    QSize iconSize() const;
    void setIconSize(const QSize& size);

    bool isDown() const;
    bool isHovered() const;

    QSize sizeHint() const override;

public Q_SLOTS:
    // Acts as a tap: emits clicked() when the button is enabled.
    void click();

Q_SIGNALS:
    void clicked();
    void pressed();
    void released();
    void textChanged(const QString& text);
    void iconChanged();
    void downChanged(bool down);

protected:
    QString currentSkinState() const override;
    void attachSkin(Skin* skin) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setDown(bool down);
    void updateParts();
    void updateAccessibleName();

    QString m_text;
    QIcon m_icon;
    QSize m_iconSize;
    bool m_down = false;
    bool m_pressed = false;
    bool m_hovered = false;
    QString m_nameFromText;
};

} // namespace platform
