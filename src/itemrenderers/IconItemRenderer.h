#pragma once

#include <QJsonValue>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class ItemList;
class QLabel;

// A row of an ItemList: a title (the list's label of the item), a message
// under it, an optional icon before them and an optional decorator at the
// row's end. The row computes its texts whenever its item changes
// (updateTexts) and lays its parts out itself (layoutParts), so subclasses
// may add parts and move them.
//
// A tap (press and release without a drag) tells the owning list. The row
// is accessible as a list item named by its title and message, whose press
// action taps it.
class IconItemRenderer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QJsonValue data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(QString label READ label NOTIFY textsChanged)
    Q_PROPERTY(QString messageText READ messageText NOTIFY textsChanged)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
    Q_PROPERTY(int itemIndex READ itemIndex)

public:
    using ItemFunction = std::function<QString(const QJsonValue& item)>;

    explicit IconItemRenderer(QWidget* parent = nullptr);
    ~IconItemRenderer() override;

    QJsonValue data() const { return m_data; }
    void setData(const QJsonValue& data);

    // The title and the message shown.
    QString label() const { return m_label; }
    QString messageText() const { return m_message; }

    // The row's message function; without one the message is the item's
    // messageField member as text ("" when no field is named).
    ItemFunction messageFunction() const { return m_messageFunction; }
    void setMessageFunction(ItemFunction function);
    QString messageField() const { return m_messageField; }
    void setMessageField(const QString& field);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index) { m_itemIndex = index; }

    ItemList* ownerList() const;
    void setOwnerList(ItemList* list);

    // Computes title and message from the item, then lays the row out.
    virtual void updateTexts();

    // Places the parts for the current size now.
    void layoutNow();
    // A renderer that a list draws its rows with (never shown itself) is
    // given many items for their heights alone: with this set, changes of
    // item or icon leave the parts where they are until layoutNow().
    void setLayoutDeferred(bool deferred) { m_layoutDeferred = deferred; }

    // Acts as a tap.
    Q_INVOKABLE void click();

    QLabel* labelDisplay() const { return m_labelDisplay; }
    QLabel* messageDisplay() const { return m_messageDisplay; }
    QLabel* iconDisplay() const { return m_iconDisplay; }
    QWidget* decoratorDisplay() const { return m_decorator; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The narrowest row width from which on heightForWidth() no longer
    // changes (no text wraps); INT_MAX when that is not known cheaply.
    int naturalWidth() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dataChanged();
    void textsChanged();
    // The row was tapped.
    void clicked();

protected:
    // The title of an item: the owning list's label of it (a text item
    // itself without a list).
    virtual QString labelFor(const QJsonValue& item) const;
    // The message of an item: messageFunction, else the messageField member.
    virtual QString messageFor(const QJsonValue& item) const;

    // The icon before the texts, shown at iconSize (scaled to fit, keeping
    // its proportions); a null pixmap or an empty size shows none.
    void setIcon(const QPixmap& pixmap, const QSize& iconSize);
    QSize iconSize() const { return m_iconSize; }
    // The decorator at the row's end (the row takes it); null removes it.
    void setDecorator(QWidget* decorator);
    // Title and message colours.
    void setLabelColor(const QColor& color);
    void setMessageColor(const QColor& color);
    // Title and message font sizes in design units.
    void setLabelFontSize(int units);
    void setMessageFontSize(int units);

    // Places the parts for the row's current width.
    virtual void layoutParts();
    // The rectangle left for the title and message.
    QRect textArea(int width) const;

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    static constexpr int kPadding = 10;
    static constexpr int kGap = 8;

private:
    QString displayedMessage() const;
    void relayout();
    // The title's and the message's heights, as their labels would give
    // them (heightForWidth and layoutParts agree through these).
    int titleHeight() const;
    int messageHeight(int textWidth) const;
    // Measures the message's lines once per message.
    void measureMessage() const;
    // The height of a label of font showing lines one-line lines of text
    // drawn from that font alone; cached per font and count.
    int linesHeight(const QFont& font, int lines, bool wrap) const;

    QJsonValue m_data;
    QString m_label;
    QString m_message;
    ItemFunction m_messageFunction;
    QString m_messageField;
    bool m_selected = false;
    int m_itemIndex = -1;
    QPointer<ItemList> m_list;
    QLabel* m_labelDisplay;
    QLabel* m_messageDisplay;
    QLabel* m_iconDisplay;
    QPixmap m_iconPixmap;
    QSize m_iconSize;
    QPointer<QWidget> m_decorator;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_layoutDeferred = false;
    // The message's measure: its line count and widest line in pixels, or
    // -1 when it has to be laid out by its label (characters that may come
    // from another font); unmeasured while m_measured is false.
    mutable bool m_measured = false;
    mutable int m_messageLines = 0;
    mutable int m_messageAdvance = -1;
};
