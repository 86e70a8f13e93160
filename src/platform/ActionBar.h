#pragma once

#include "platform/SkinnableWidget.h"

class QHBoxLayout;
class QLabel;

namespace platform {

// The bar over the navigator's stack: a navigation area (start), a title area
// and an action area (end). The navigator fills them from the active screen.
// It is skinnable; without a skin it draws nothing, so the application's
// background shows through.
class ActionBar : public SkinnableWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    explicit ActionBar(QWidget* parent = nullptr);
    ~ActionBar() override;

    QWidget* navigationGroup() const;
    QWidget* titleGroup() const;
    QWidget* actionGroup() const;
    // The label that shows the title when the screen gives no title content.
    QLabel* titleDisplay() const;

    QString title() const;
    void setTitle(const QString& title);

    // Shows these widgets in the three areas (the title label when
    // titleContent is empty). The widgets are only laid out here; whoever
    // owns them takes them back.
    void setContent(const QList<QWidget*>& navigation, const QList<QWidget*>& titleContent,
                    const QList<QWidget*>& action);

private:
    QWidget* m_navigationGroup;
    QWidget* m_titleGroup;
    QWidget* m_actionGroup;
    QHBoxLayout* m_navigationLayout;
    QHBoxLayout* m_titleLayout;
    QHBoxLayout* m_actionLayout;
    QLabel* m_titleDisplay;
};

} // namespace platform
