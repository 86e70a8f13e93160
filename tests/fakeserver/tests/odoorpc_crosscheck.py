"""Cross-checks the fake server in 8.0 mode with a third-party client, odoorpc.

usage: odoorpc_crosscheck.py <fake-odoo-serve executable> <data set folder>
Exits 77 (skipped) when odoorpc cannot be imported.
"""
import json
import os
import subprocess
import sys
from collections import defaultdict
from datetime import datetime, timezone
from zoneinfo import ZoneInfo

try:
    import odoorpc
except ImportError as exc:  # pragma: no cover
    print("SKIP: the odoorpc package cannot be imported (%s); "
          "install python3-odoorpc for /usr/bin/python3" % exc)
    sys.exit(77)


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("ok -", what)


def serve(exe, *source):
    """Starts fake-odoo-serve in 8.0 mode; returns the process and its port."""
    proc = subprocess.Popen([exe, "--version", "8.0", "--port", "0"] + list(source),
                            stdout=subprocess.PIPE, universal_newlines=True)
    line = proc.stdout.readline()
    if not line.startswith("PORT "):
        proc.terminate()
        raise AssertionError("the server did not start: %r" % line)
    return proc, int(line.split()[1])


def check_transfer(exe):
    """A picking transferred through the 8.0 stock.transfer_details wizard."""
    proc, port = serve(exe, "--demo")
    try:
        odoo = odoorpc.ODOO("127.0.0.1", port=port, timeout=30)
        odoo.login("demo", "demo", "demo")
        picking = odoo.execute_kw("stock.picking", "search",
                                  [[("picking_type_code", "=", "incoming"), ("state", "=", "assigned")]])[0]
        context = dict(odoo.env.context, active_model="stock.picking", active_ids=[picking], active_id=picking)
        defaults = odoo.execute_kw("stock.transfer_details", "default_get", [["picking_id", "item_ids"]],
                                   {"context": context})
        check(defaults["picking_id"] == picking and defaults["item_ids"], "transfer wizard defaults from the picking")
        wizard = odoo.execute_kw("stock.transfer_details", "create", [{"picking_id": picking}], {"context": context})
        items = odoo.execute_kw("stock.transfer_details_items", "search_read",
                                [[("transfer_id", "=", wizard)], ["product_id", "quantity"]])
        check(len(items) == len(defaults["item_ids"]), "the created wizard holds its items")
        check(odoo.execute_kw("stock.transfer_details", "do_detailed_transfer", [[wizard]], {"context": context}),
              "do_detailed_transfer")
        state = odoo.execute_kw("stock.picking", "read", [[picking], ["state"]])[0]["state"]
        check(state == "done", "the picking is transferred")
        odoo.logout()
    finally:
        proc.terminate()
        proc.wait(10)


def main():
    exe, data = sys.argv[1], sys.argv[2]
    proc, port = serve(exe, "--data", data)
    try:
        odoo = odoorpc.ODOO("127.0.0.1", port=port, timeout=30)
        check(odoo.version == "8.0", "version_info gives the server version")
        check(odoo.db.list() == ["testdb"], "db.list over /jsonrpc")
        odoo.login("testdb", "admin", "admin")
        check(odoo.env.uid == 1, "signed in as uid 1")
        check(odoo.env.context.get("lang") == "en_US", "user context")
        check("res.partner" in odoo.env, "res.partner is a model (ir.model search)")

        Partner = odoo.env["res.partner"]
        rows = Partner.search_read([("city", "=", "Wavre")], ["name", "parent_id"], order="id")
        check([r["name"] for r in rows] == ["Agrolait", "Michel Fletcher"], "search_read")
        check(rows[1]["parent_id"] == [1, "Agrolait"], "many2one as [id, name]")

        ids = Partner.search([("is_company", "=", True)], order="name")
        check(ids == [1, 3], "search")
        records = Partner.read(ids, ["name", "category_id"])
        check(records[0]["category_id"] == [1, 3], "read of a many2many")
        company = Partner.browse(3)
        check(company.name == "Camptocamp", "browse and read a field")

        Partner.write([3], {"city": "Geneva"})
        check(Partner.read([3], ["city"])[0]["city"] == "Geneva", "write")
        company.city = "Lausanne"
        check(Partner.browse(3).city == "Lausanne", "write through a record")

        new_id = Partner.create({"name": "Created by odoorpc", "category_id": [(6, 0, [2])]})
        created = Partner.read([new_id], ["name", "city", "category_id"])[0]
        check(created["name"] == "Created by odoorpc" and created["city"] == "Brussels", "create with defaults")
        check(created["category_id"] == [2], "create with a many2many command")

        found = Partner.name_search("odoorpc")
        check(found == [[new_id, "Created by odoorpc"]], "name_search")

        Partner.unlink([new_id])
        check(Partner.search_count([("id", "=", new_id)]) == 0, "unlink")

        try:
            Partner.write([new_id], {"name": "gone"})
            raise AssertionError("a write to a deleted record succeeded")
        except odoorpc.error.RPCError as exc:
            check("Missing document" in str(exc) or "deleted" in str(exc), "error of a write to a deleted record")

        # names the model lacks, as 8.0 treats them
        row = odoo.execute_kw("res.partner", "read", [[1], ["name", "no_such_field"]])[0]
        check("no_such_field" not in row and row["name"] == "Agrolait", "read drops an unknown field")
        kept = odoo.execute_kw("res.partner", "create", [{"name": "Unknown kept out", "no_such_field": 1}])
        check(Partner.read([kept], ["name"])[0]["name"] == "Unknown kept out", "create leaves an unknown field out")
        Partner.unlink([kept])
        for what, call in [
                ("a domain on an unknown field", lambda: Partner.search([("no_such_field", "=", 1)])),
                ("a group-by on an unknown field",
                 lambda: odoo.execute_kw("res.partner", "read_group", [[], ["no_such_field"], ["no_such_field"]]))]:
            try:
                call()
                raise AssertionError("%s succeeded" % what)
            except odoorpc.error.RPCError as exc:
                check("no_such_field" in str(exc), "error of %s" % what)
        groups = odoo.execute_kw("res.partner", "read_group", [[], ["city", "no_such_field"], ["city"]])
        check(any(g.get("city") == "Wavre" for g in groups), "read_group skips unknown names in fields")

        # sale.report grouped by year: 8.0 has no year column and groups
        # "date:year", a datetime taken in the context's time zone. The
        # expected sums come from the data set's own rows.
        with open(os.path.join(data, "models", "sale.report.json")) as f:
            report = json.load(f)
        zone = ZoneInfo(odoo.env.context.get("tz") or "UTC")
        sums = defaultdict(float)
        for row in report["records"]:
            moment = datetime.strptime(row["date"], "%Y-%m-%d %H:%M:%S").replace(tzinfo=timezone.utc)
            sums[str(moment.astimezone(zone).year)] += row["price_total"]
        groups = odoo.execute_kw("sale.report", "read_group", [[], ["date", "price_total"], ["date:year"]],
                                 {"context": odoo.env.context})
        got = {g["date:year"]: g["price_total"] for g in groups}
        check(set(got) == set(sums) and all(abs(got[y] - sums[y]) < 0.005 for y in sums),
              "sale.report read_group by date:year in the user's zone: %r" % got)
        check(all(g["date:year_count"] >= 1 and g["__domain"] for g in groups), "year groups carry count and domain")
        try:
            odoo.execute_kw("sale.report", "read_group", [[], ["year", "price_total"], ["year"]])
            raise AssertionError("8.0 grouped sale.report by a year column it has not")
        except odoorpc.error.RPCError:
            check(True, "grouping by the removed year column is an error")

        odoo.logout()
    finally:
        proc.terminate()
        proc.wait(10)
    check_transfer(exe)
    print("all checks passed")


if __name__ == "__main__":
    main()
