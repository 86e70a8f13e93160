#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class Skin;

// A control whose look is a skin (see Skin.h). The skin class comes from the
// instance (setSkinClass) or else from the Theme entry of the host's class;
// the skin is created through the class registry when the control is first
// polished, shown or asked for its skin, laid over the whole control and kept
// at its size. Without a skin the control draws itself plainly.
//
// Subclasses report their state by overriding currentSkinState() and calling
// invalidateSkinState() whenever it may have changed; they take the skin's
// parts in attachSkin() and give them back in detachSkin().
class SkinnableWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString skinClass READ skinClass WRITE setSkinClass NOTIFY skinChanged)

public:
    explicit SkinnableWidget(QWidget* parent = nullptr);
    ~SkinnableWidget() override;

    // The skin class in use: the instance's own, else the theme's, else "".
    QString skinClass() const;
    // Gives this instance its own skin class ("" returns to the theme's) and
    // replaces the current skin.
    void setSkinClass(const QString& skinClass);
    // Drops the skin and creates it again (after a theme change).
    void reloadSkin();

    // The skin, created on first need; null when there is none.
    Skin* skin() const;
    // The skin if it has been created already (creates nothing).
    Skin* existingSkin() const;
    // A part of the skin, or null (no skin, or no such part).
    QWidget* part(const QString& name) const;
    template<class T>
    T* partAs(const QString& name) const
    {
        return qobject_cast<T*>(part(name));
    }

    // The skin's current state, "" without a skin.
    QString skinState() const;
    // Hands currentSkinState() to the skin.
    void invalidateSkinState();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void skinChanged();

protected:
    // For a control that draws its own look: the theme's skin class is not
    // used (an instance's own skin class still is). Call before the skin is
    // made, in the constructor.
    void ignoreThemeSkin() { m_ignoreTheme = true; }

    // The state the skin should show; by default "normal" or "disabled".
    virtual QString currentSkinState() const;
    // The skin has been created: take its parts.
    virtual void attachSkin(Skin* skin);
    // The skin is about to go: take back whatever was placed in its parts.
    virtual void detachSkin(Skin* skin);

    bool event(QEvent* event) override;

private:
    void ensureSkin() const;
    void dropSkin();

    QString m_ownSkinClass;
    mutable QPointer<Skin> m_skin;
    mutable bool m_resolved = false;
    mutable bool m_creating = false;
    bool m_ignoreTheme = false;
};

} // namespace platform
