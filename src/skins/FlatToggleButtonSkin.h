#pragma once

#include "platform/Skin.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>

class QLabel;

// A flat toggle-button skin: stacked rectangles `shadow`, `fill`,
// `lowlight`, `highlight`, the state layers `highlightStroke`,
// `hldownstroke1` and `hldownstroke2` (present only in the states that
// include them, in that order above `highlight`), `border`, and the label
// "labelDisplay" on top. Every part but the label is tinted by the host's
// style "chromeColor" (a QColor property) once the skin is set up.
//
// Eight states: "up", "over", "down", "disabled", "upAndSelected",
// "overAndSelected", "downAndSelected", "disabledAndSelected" (starting in
// "up"). Hovered or selected faces fill with 0xBBBDBD (highlight 0.22),
// pressed ones with 0xAAAAAA (highlight 0.12, shadow stops white at 0 and
// 0.5); "overAndSelected" fills at opacity 1; the disabled states draw the
// whole skin at opacity 0.5. A pressed selected button looks exactly like a
// pressed one.
//
// On every layout pass the skin reads the host's style "cornerRadius"; a
// value other than the one it holds (2 at first) is stored and given to the
// fixed layers, and the stored radius goes to every state layer present.
class FlatToggleButtonSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::FlatToggleButtonSkin";

    explicit FlatToggleButtonSkin(QWidget* parent = nullptr);
    ~FlatToggleButtonSkin() override;

    // One rectangle of the skin.
    struct Layer
    {
        QColor color;
        qreal opacity = 1;
        qreal radius = 0;
        // Gradient layers (shadow, lowlight): two stops.
        QColor stop0;
        QColor stop1;
        bool gradient = false;
        bool stroke = false;
    };

    // The layer's values now; a state layer that is not present gives
    // nothing (check hasLayer).
    Layer layer(const QString& name) const { return m_layers.value(name); }
    bool hasLayer(const QString& name) const;
    // The part names bottom to top, as present now.
    QStringList layerOrder() const;
    // The layer's colour after the chrome tint (the label is left untinted).
    QColor tintedColor(const QString& name) const;

    QLabel* labelDisplay() const { return m_label; }
    qreal cornerRadius() const { return m_cornerRadius; }
    bool isTintEnabled() const { return m_tint; }
    QSet<QString> tintExclusions() const { return m_exclusions; }
    qreal skinOpacity() const { return m_opacity; }
    // The state groups of a state.
    static QStringList stateGroups(const QString& state);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void applyState(const QString& state) override;
    void hostChanged(QWidget* previous, QWidget* current) override;
    void layoutContents() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setStateLayers(const QStringList& present);
    void placeLabel();

    QHash<QString, Layer> m_layers;
    QStringList m_stateLayers;
    QLabel* m_label;
    qreal m_cornerRadius = 2;
    bool m_tint = false;
    QSet<QString> m_exclusions;
    qreal m_opacity = 1;
};
