#pragma once

#include "platform/Skin.h"

#include <QHash>
#include <QPointer>
#include <QRectF>

class LabelDisplayComponent;
class OdooToggleSwitch_contentShadow;
class ToggleSwitch;

// The skin of the app's on/off switches (a ToggleSwitch host): a capsule
// whose two coloured bands (0xB4589B on the selected side, 0xCCCCCC on the
// other) and two labels slide with the thumb, under a fixed shade and the
// track's outline, inside a faint white frame. At the thumb position p the
// bands and labels sit at (W - thumb width) * p, like the thumb, so the
// colour boundary stays under the thumb's centre and each label box ends 7
// units before or begins 7 units after it; the thumb's capsule is cut out of
// the layer beneath it before its art is drawn. Labels: "YES" (on) and "NO"
// (off); subclasses change the pair. A disabled switch is drawn at alpha 0.5.
//
// Parts: "track", "thumb" (placed by the host), "selectedLabelDisplay",
// "unselectedLabelDisplay", "contents", "slidingContentBackground",
// "slidingContentOverlay", "slidingContentForeground" and "mask". The parts
// inside "contents" are drawn by it, as one layer; they paint nothing
// themselves. Lengths are design units. Every part but "contents" is made
// when first asked for or first drawn (a form of many switches draws few of
// them), and laid out as the last layout pass placed it.
class OdooToggleSwitchSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::OdooToggleSwitchSkin";

    explicit OdooToggleSwitchSkin(QWidget* parent = nullptr);
    ~OdooToggleSwitchSkin() override;

    // The label of the on side and of the off side.
    QString selectedLabel() const { return m_selectedLabel; }
    QString unselectedLabel() const { return m_unselectedLabel; }
    QString deselectedLabel() const { return m_unselectedLabel; }
    // The label the switch stands for now (by the host's state).
    QString shownLabel() const;

    QWidget* track() const;
    QWidget* thumb() const;
    LabelDisplayComponent* selectedLabelDisplay() const;
    LabelDisplayComponent* unselectedLabelDisplay() const;

    // Where the last layout pass put a part, in design units, in the
    // coordinates of the part's parent ("contents" in the skin's; the label
    // displays in "slidingContentForeground"'s; every other part in
    // "contents"'). The thumb's rectangle is where the host's rule puts it.
    // "frame" is the frame drawn on the skin itself.
    QRectF layoutRect(const QString& part) const;
    // The alpha the whole skin is drawn at (0.5 in the disabled states).
    qreal skinAlpha() const { return m_alpha; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    OdooToggleSwitchSkin(const QString& selectedLabel, const QString& unselectedLabel, QWidget* parent);

    void ensureParts() const override;
    void applyState(const QString& state) override;
    void hostChanged(QWidget* previous, QWidget* current) override;
    void layoutContents() override;
    void paintEvent(QPaintEvent* event) override;

    // Layout constants, in design units.
    qreal layoutThumbWidth = 47;
    qreal layoutThumbHeight = 28;
    qreal layoutCornerEllipseSize = 28;
    qreal layoutStrokeWeight = 1;
    qreal layoutBorderSize = 1;
    qreal layoutInnerPadding = 7;
    qreal layoutOuterPadding = 11;

private:
    class Contents;
    friend class Contents;

    void createParts();
    // Puts the parts made so far where the last layout pass put them.
    void placeParts();
    // The width of a label in the switch's text style.
    qreal labelWidth(const QString& text) const;
    QSizeF innerSize() const;
    qreal thumbPosition() const;
    void moveSlidingContent();
    void place(QWidget* part, const QRectF& rect);
    void drawContents(QPainter& painter) const;

    QString m_selectedLabel;
    QString m_unselectedLabel;
    qreal m_alpha = 1;

    Contents* m_contents = nullptr;
    QWidget* m_track = nullptr;
    QWidget* m_thumb = nullptr;
    QWidget* m_thumbEraseOverlay = nullptr;
    QWidget* m_thumbContent = nullptr;
    QWidget* m_slidingContentBackground = nullptr;
    OdooToggleSwitch_contentShadow* m_slidingContentOverlay = nullptr;
    QWidget* m_slidingContentForeground = nullptr;
    LabelDisplayComponent* m_selectedLabelDisplay = nullptr;
    LabelDisplayComponent* m_unselectedLabelDisplay = nullptr;
    QWidget* m_mask = nullptr;
    QHash<QString, QRectF> m_rects;
    QPointer<QWidget> m_subscribed;
};
