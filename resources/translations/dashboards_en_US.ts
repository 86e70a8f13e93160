<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="dashboards.gauge.noValue">
        <source>–</source>
        <translation>–</translation>
    </message>
    <message id="dashboards.sales.monthTitle">
        <source>Sales by month</source>
        <translation>Sales by month</translation>
    </message>
    <message id="dashboards.sales.yearTitle">
        <source>Sales by year</source>
        <translation>Sales by year</translation>
    </message>
    <message id="dashboards.sales.yearSubtitle">
        <source>Confirmed sales; tap a year for its months</source>
        <translation>Confirmed sales; tap a year for its months</translation>
    </message>
    <message id="dashboards.sales.gaugeYear">
        <source>vs. a year earlier</source>
        <translation>vs. a year earlier</translation>
    </message>
    <message id="dashboards.sales.gaugeMonth">
        <source>vs. the month before</source>
        <translation>vs. the month before</translation>
    </message>
    <message id="dashboards.sales.fiscalYear">
        <source>Fiscal year</source>
        <translation>Fiscal year</translation>
    </message>
    <message id="dashboards.accounting.yearTitle">
        <source>Income and expense by year</source>
        <translation>Income and expense by year</translation>
    </message>
    <message id="dashboards.accounting.monthTitle">
        <source>Income and expense by month</source>
        <translation>Income and expense by month</translation>
    </message>
    <message id="dashboards.accounting.income">
        <source>Income</source>
        <translation>Income</translation>
    </message>
    <message id="dashboards.accounting.expense">
        <source>Expense</source>
        <translation>Expense</translation>
    </message>
    <message id="dashboards.accounting.types">
        <source>Account types: %1</source>
        <translation>Account types: %1</translation>
    </message>
    <message id="dashboards.monitor.latest">
        <source>Latest orders</source>
        <translation>Latest orders</translation>
    </message>
    <message id="dashboards.monitor.column.name">
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message id="dashboards.monitor.column.date">
        <source>Order date</source>
        <translation>Order date</translation>
    </message>
    <message id="dashboards.monitor.column.customer">
        <source>Customer</source>
        <translation>Customer</translation>
    </message>
    <message id="dashboards.monitor.column.salesperson">
        <source>Salesperson</source>
        <translation>Salesperson</translation>
    </message>
    <message id="dashboards.monitor.column.amount">
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message id="dashboards.monitor.column.status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="dashboards.monitor.column.picked">
        <source>Picked %</source>
        <translation>Picked %</translation>
    </message>
    <message id="dashboards.monitor.column.invoiced">
        <source>Invoiced %</source>
        <translation>Invoiced %</translation>
    </message>
    <message id="dashboards.monitor.today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="dashboards.monitor.yesterday">
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message id="dashboards.monitor.mtd">
        <source>Month to date</source>
        <translation>Month to date</translation>
    </message>
    <message id="dashboards.monitor.mtdx">
        <source>Month to date, a year earlier</source>
        <translation>Month to date, a year earlier</translation>
    </message>
    <message id="dashboards.monitor.ytd">
        <source>Year to date</source>
        <translation>Year to date</translation>
    </message>
    <message id="dashboards.monitor.ytdx">
        <source>Year to date, a year earlier</source>
        <translation>Year to date, a year earlier</translation>
    </message>
    <message id="dashboards.monitor.gaugeToday">
        <source>vs. yesterday</source>
        <translation>Today vs. yesterday</translation>
    </message>
    <message id="dashboards.monitor.gaugeMtd">
        <source>vs. a year earlier</source>
        <translation>Month vs. a year earlier</translation>
    </message>
    <message id="dashboards.monitor.gaugeYtd">
        <source>vs. a year earlier</source>
        <translation>Year vs. a year earlier</translation>
    </message>
</context>
</TS>
