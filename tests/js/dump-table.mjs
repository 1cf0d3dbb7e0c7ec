// Prints a table of a Jet database as read by mdb-reader, for the tests to
// compare with what they wrote:
//   node dump-table.mjs FILE          the table names, user and system, one a line
//   node dump-table.mjs FILE TABLE    the columns as one JSON line, then each row
//                                     as a JSON array on a line of its own
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const [file, tableName] = process.argv.slice(2);
const reader = new MDBReader(readFileSync(file));
const out = [];
if (tableName === undefined) {
    out.push(...reader.getTableNames({ normalTables: true, systemTables: true, linkedTables: true }));
} else {
    const table = reader.getTable(tableName);
    const columns = table.getColumns().map((c) => ({ name: c.name, type: c.type, size: c.size }));
    out.push(JSON.stringify(columns));
    for (const row of table.getData()) {
        out.push(JSON.stringify(columns.map((c) => row[c.name])));
    }
}
process.stdout.write(out.map((line) => line + "\n").join(""));
