#pragma once

#include "components/DateTimeFormatter.h"
#include "components/OdooChartView.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

class MobileDateInput;
class MobileNumberInput;
class OdooGroupRead;

// The common part of the ranking chart screens: the groups of one report
// model M ranked by a summed value V over a period, the first N groups and
// one "Others" group for the rest.
//
// Filter inputs: `startDate` and `endDate` (first and last day, both
// included; a year back to today at first) and `limitInput` (the top N, 5
// at first; its value cut to an unsigned 32-bit whole number, so a
// negative N folds nothing). The ranking read (`refreshData`, one frame
// after creation, after the toolbar's refresh and after confirm) sets
// "chart", reads M grouped by D through `oeGroup` with fields [D, V],
// domain fixedDomain() + the period's terms on "date" (periodDomain()), sort
// "V desc" and limit N. When the reply arrives the period it was sent for
// ("dd MMM yyyy - dd MMM yyyy") becomes the main card's subtitle and the
// subclass shows shownRows(); a failed read changes neither.
//
// Drill-down reads use the inputs as they are at the moment of the read.
class RankingChartView : public OdooChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/MobileDateInput.h")
    Q_MOC_INCLUDE("components/MobileNumberInput.h")
    Q_MOC_INCLUDE("odoo/services/group/OdooGroupRead.h")
    Q_PROPERTY(MobileDateInput* startDate READ startDate CONSTANT)
    Q_PROPERTY(MobileDateInput* endDate READ endDate CONSTANT)
    Q_PROPERTY(MobileNumberInput* limitInput READ limitInput CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeGroup READ oeGroup CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeGroup2 READ oeGroup2 CONSTANT)

public:
    // M, V, D, the blur of "filter".
    struct Settings
    {
        QString model;
        QString valueField;
        QString groupField;
        qreal filterBlur = kDefaultFilterBlur;
    };

    static constexpr double kDefaultTopN = 5;

    RankingChartView(const Settings& settings, QWidget* parent = nullptr);
    ~RankingChartView() override;

    const Settings& settings() const { return m_settings; }

    MobileDateInput* startDate() const { return m_startDate; }
    MobileDateInput* endDate() const { return m_endDate; }
    MobileNumberInput* limitInput() const { return m_limitInput; }
    OdooGroupRead* oeGroup() const { return m_oeGroup; }
    OdooGroupRead* oeGroup2() const { return m_oeGroup2; }

    // The inputs now: first and last day as "yyyy-MM-dd", the top N.
    QString periodStart() const;
    QString periodEnd() const;
    quint32 topN() const;
    // fixedDomain() and the period's two date terms, as of now, as the
    // server version bounds M's "date" (OdooVersions::localDaysTerms):
    // ">=" the first day and "<=" the last for a date field, ">=" the UTC
    // moment the first day begins and "<" the one the day after the last
    // begins for a datetime field ("yyyy-MM-dd HH:mm:ss").
    QJsonArray periodDomain() const;

    // The rows a ranking chart of a grouped read shows: its folded list,
    // or, with a top N of 0 (which folds nothing), every sorted group.
    static QJsonArray shownRows(const OdooGroupRead* read);
    // The display name of a row's group: the second element of its field's
    // pair ("Others" for the folded row), the "no value" text for a group
    // without a value.
    static QString groupLabel(const QJsonValue& row, const QString& field);
    // The value a drill-down domain compares the field with: the pair's id
    // (0 for "Others"), false for a group without a value.
    static QJsonValue groupKey(const QJsonValue& row, const QString& field);
    // The drill-down term for row index of shownRows(read) grouped by field:
    // [field, "=", groupKey] for a group of its own, [field, "in", ids] for
    // the folded row, with the ids of every group it holds (false among
    // them for a group without a value); an empty array for an index
    // outside the rows.
    static QJsonArray groupTerm(const OdooGroupRead* read, int index, const QString& field);
    // The row's value field as a number (0 when it holds none).
    static double rowValue(const QJsonValue& row, const QString& field);

protected:
    void onCreationComplete() override;
    // The ranking read.
    void refreshData() override;
    // Terms in front of the period's in every read; none here.
    virtual QJsonArray fixedDomain() const;
    // The ranking read's reply arrived: show shownRows(oeGroup()).
    virtual void showRanking() = 0;

    // The period of the main card's subtitle, as of now.
    QString periodText();
    // M and V from now on, for a screen whose model depends on the server
    // version.
    void setSource(const QString& model, const QString& valueField);

private:
    QString serverDay(const MobileDateInput* input) const;
    // The user's calendar day of input.
    static QDate localDay(const MobileDateInput* input);

    Settings m_settings;
    // The period of the ranking read last sent, shown when it answers.
    QString m_readPeriodText;
    MobileDateInput* m_startDate;
    MobileDateInput* m_endDate;
    MobileNumberInput* m_limitInput;
    OdooGroupRead* m_oeGroup;
    OdooGroupRead* m_oeGroup2;
};
