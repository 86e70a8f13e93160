#pragma once

#include "platform/KeyEvent.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace platform {

class Navigator;

// A screen of the navigator's stack.
//
// The navigator creates a screen (from its class name or a factory), gives it
// the data it was pushed with, then emits creationComplete(); it emits
// viewActivate() when the screen has become the top screen (after the
// transition) and viewDeactivate() when it stops being the top screen (before
// the next screen is shown). A screen with DestructionPolicy::Auto is
// destroyed when covered and made again, from the same class name or factory
// and its data, when it is shown again; update data() (setData) to keep state
// across that. DestructionPolicy::Never keeps it alive while covered.
//
// The action bar shows, while the screen is active, its title (or its
// titleContent), its navigationContent and its actionContent: widgets owned by
// the screen (given to it as children), which the bar borrows while the
// screen is active.
class View : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(DestructionPolicy destructionPolicy READ destructionPolicy WRITE setDestructionPolicy)
    Q_PROPERTY(bool actionBarVisible READ actionBarVisible WRITE setActionBarVisible NOTIFY actionBarVisibleChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    enum class DestructionPolicy { Auto, Never };
    Q_ENUM(DestructionPolicy)

    explicit View(QWidget* parent = nullptr);
    ~View() override;

    QString title() const;
    void setTitle(const QString& title);

    QVariant data() const;
    void setData(const QVariant& data);

    DestructionPolicy destructionPolicy() const;
    void setDestructionPolicy(DestructionPolicy policy);

    bool actionBarVisible() const;
    void setActionBarVisible(bool visible);

    QList<QWidget*> navigationContent() const;
    void setNavigationContent(const QList<QWidget*>& widgets);
    QList<QWidget*> titleContent() const;
    void setTitleContent(const QList<QWidget*>& widgets);
    QList<QWidget*> actionContent() const;
    void setActionContent(const QList<QWidget*>& widgets);

    // The navigator holding the screen; null outside one.
    Navigator* navigator() const;
    // True between viewActivate() and viewDeactivate().
    bool isActive() const;

Q_SIGNALS:
    void titleChanged(const QString& title);
    void dataChanged(const QVariant& data);
    void actionBarVisibleChanged(bool visible);
    void actionBarContentChanged();
    void activeChanged(bool active);

    void creationComplete();
    void viewActivate();
    void viewDeactivate();
    void backKeyPressed(platform::KeyEvent* event);
    void menuKeyPressed(platform::KeyEvent* event);
    // The application came back to the foreground; raised on every screen
    // that exists, covered ones included.
    void applicationActivated();

protected:
    // Runs once the navigator has set data() and navigator(), right before
    // creationComplete(); subclasses call the base first.
    virtual void onCreationComplete();

private:
    friend class Navigator;
    void adopt(const QList<QWidget*>& widgets);
    QList<QWidget*> live(const QList<QPointer<QWidget>>& list) const;
    void setActive(bool active);
    void completeCreation();

    QString m_title;
    QVariant m_data;
    DestructionPolicy m_policy = DestructionPolicy::Auto;
    bool m_actionBarVisible = true;
    bool m_active = false;
    QList<QPointer<QWidget>> m_navigationContent;
    QList<QPointer<QWidget>> m_titleContent;
    QList<QPointer<QWidget>> m_actionContent;
    QPointer<Navigator> m_navigator;
};

} // namespace platform
