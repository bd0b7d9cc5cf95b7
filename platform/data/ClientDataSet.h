#pragma once
// The client dataset: the rows of a query held in memory, with a cursor, edits cached in a change
// log until they are applied to the database in one transaction.
//
//   plat::ClientDataSet tb(&conn, "Tb_Cliente");
//   tb.SetCommandText("SELECT * FROM CLIENTE WHERE CIDADE = :PCIDADE ORDER BY NOME");
//   tb.ParamByName("PCIDADE") = "CURITIBA";
//   tb.Open();
//   for (tb.First(); !tb.Eof(); tb.Next()) total += tb.FieldByName("LIMITE").AsDecimal();
//   tb.Edit();
//   tb.FieldByName("NOME").SetAsString("MARIA");
//   tb.Post();                                   // cached: nothing reaches the database yet
//   if (!tb.ApplyUpdates()) tb.CancelUpdates();  // all changes in one transaction, or none
//
// States: Inactive (closed), Browse, Edit (the current row is being changed), Insert (a new row is
// being filled). Moving the cursor, Locate, Refresh and ApplyUpdates first post a row being edited
// (or cancel it when nothing was changed in it).
//
// Begin-of-data (Bof) is set by First() and by a move backwards that fails at the first row;
// end-of-data (Eof) by Last() and by a move forwards that fails at the last row; any successful
// move clears both. An empty dataset has both set. So a step forward that lands on the last row
// leaves Eof clear; the next step forward sets it.
//
// Apply: every cached insert, edit and delete is sent in the order it was made, resolved to the
// base table by its key columns (the table's primary key, or the fields named by SetKeyFields), in
// one transaction. An edit writes only the columns it changed, and only while the row still holds,
// in those columns, the values it was read with; a delete only while the row holds all the values
// it was read with (blobs are not compared). A row that someone else changed or removed since it
// was read is therefore not overwritten: the apply fails with "Registro não encontrado ou alterado
// por outro usuário" (changedElsewhere). Two users changing different columns of one row both
// succeed. An insert reads back the columns it left to the database (defaults, keys filled in). When a change fails, the whole transaction is rolled back, nothing is stored,
// the change log is kept as it was and the result reports the failure; the caller then cancels the
// changes or keeps them. A failure that is not a row's (the connection lost) is thrown as DbError,
// also keeping the change log.
//
// Inside an open TransactionScope the apply joins the scope's unit, and its changes are stored
// only when the unit is: until then they stay in the change log (ChangeCount and the rows' states
// as before the apply), though keys filled in by the database are shown at once. When the unit
// commits, the log is merged as after an apply of its own; when it is rolled back (an error, a
// later statement that fails, no commit) the cached changes are kept as they were before the
// apply, for the caller to apply again or cancel. Another apply in the same unit sends only what
// changed since the last one.
//
// Reading on demand: an open reads the first packet of rows (PacketRecords: what a grid shows and a
// margin) and keeps the query's cursor open; the rest is read as the cursor moves past the rows
// read, as a grid scrolls down (FetchMore) or when an operation needs every row: Last, RecordCount,
// DisplayRowCount, Append, an in-memory order, a Locate or Lookup that does not find its row among
// the rows read, a filter until it has a packet of visible rows. Memory grows with what was read.
// The open cursor runs in a read-only snapshot transaction of its own (Statement::openSnapshot),
// which locks nothing and waits for nobody: every row, however late it is read, is as it was at the
// open, so a row another workstation moves in the list's order (renamed, say) is shown once, not
// lost or shown twice, and the count is of the same rows. The totals of a list come from a
// statement run in the same snapshot (ReadMoment). A row read late that was changed elsewhere
// since the open fails the apply ("alterado por outro usuário") as any row changed since it was
// read. While rows remain to be read the snapshot holds back the engine's garbage collection of
// what is changed meanwhile (see docs/architecture.md); it ends once every row is read or the
// dataset closes. A row this dataset stored itself while rows were still to be read is not read a
// second time. An open inside a TransactionScope, a SELECT
// ... WITH LOCK, an open with an in-memory order or with PacketRecords 0 reads every row at once, as
// does a window that asks for it (SetPacketRecords(0) or FetchAll).
//
// The first open of the process sets the allocator to keep freed memory for reuse (see
// MemoryPolicy.h), so reopening large datasets does not pay for fresh pages again.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/data/FilterExpression.h"
#include "platform/db/Column.h"
#include "platform/db/Record.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

namespace plat {

class Connection;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What the change log holds for a row.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// Options of Locate.
enum LocateOption : unsigned {
  loCaseInsensitive = 1,  // texts compare without regard to letter case
  loPartialKey = 2        // a text matches when it begins with the value searched
};

// The outcome of ApplyUpdates: ok, or the failure of the change that stopped it.
struct ApplyResult {
  int errorCount = 0;
  QString message;  // the server's message (or ours for a row that was no longer found)
  int sqlCode = 0;
  std::vector<std::intptr_t> gdsCodes;
  UpdateStatus failedChange = UpdateStatus::Unmodified;  // the kind of change that failed
  // The row to update or delete was no longer as it was read: another user changed or removed it.
  bool changedElsewhere = false;
  bool ok() const { return errorCount == 0; }
  explicit operator bool() const { return ok(); }
};

// What the data-aware controls and grids follow.
enum class DataEvent {
  Opened,
  Closed,
  StateChanged,  // browse / edit / insert
  Scrolled,      // the current row changed (or the cursor tried to move)
  FieldChanged,  // a field of the row being edited changed (field is set)
  RowChanged,    // the values of one row changed in place (row is set)
  RowsRead,      // more rows were read at the end: display rows from `row` on are new
  DataChanged    // rows were added, removed, reordered or reloaded: show them again
};

struct DataSetNotification {
  DataEvent event;
  const Field* field = nullptr;
  int row = -1;  // display row (see DisplayRowCount)
};

class ClientDataSet {
 public:
  using Handler = std::function<void(ClientDataSet&)>;
  using Listener = std::function<void(const DataSetNotification&)>;

  explicit ClientDataSet(Connection* connection = nullptr, QString name = QString());
  ~ClientDataSet();
  ClientDataSet(const ClientDataSet&) = delete;
  ClientDataSet& operator=(const ClientDataSet&) = delete;

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }

  // --- where the rows come from
  void SetConnection(Connection* connection);
  Connection* GetConnection() const { return conn_; }
  // A SELECT with :NAME parameters. Parameters keep their values across SQL changes by name.
  void SetCommandText(const QString& sql);
  const QString& CommandText() const { return sql_; }
  // The whole table in the order of the given columns ("NOME" or "CDGRUPO;NOME"): the rows and
  // the base table of the apply.
  void SetTable(const QString& table, const QString& orderColumns = QString());
  // The table the changes are applied to (default: the table the query's columns come from).
  void SetUpdateTable(const QString& table);
  const QString& UpdateTable() const { return updateTable_; }
  // The fields that find a row of the base table ("CDPEDIDO;CDITEM"); default: its primary key.
  void SetKeyFields(const QString& fields);
  const QString& KeyFields() const { return keyFields_; }

  // Parameters of the SQL, by name without the colon, letter case ignored. Throws DataSetError
  // for a name the SQL does not have.
  Value& ParamByName(const QString& name);
  void SetParam(const QString& name, const Value& value) { ParamByName(name) = value; }
  std::vector<QString> ParamNames() const;

  // Master-detail: while this dataset is open it shows the rows of the master's current row.
  // `links` maps parameters to master fields ("PCDPEDIDO=CDPEDIDO;PCDLOJA=CDLOJA"); empty means
  // each parameter takes the master field of the same name. The dataset is opened again whenever
  // the master's current row gives other values (a scroll, a post, an insert); a detail that holds
  // cached changes keeps its rows until they are applied or cancelled, so nothing is lost.
  void SetMasterSource(ClientDataSet* master, const QString& links = QString());
  ClientDataSet* MasterSource() const { return master_; }

  // --- fields defined by the program
  // For an in-memory dataset (no SQL): its columns, then CreateDataSet().
  void AddFieldDef(const QString& name, SqlType type, int size = 0, int scale = 0, bool required = false);
  void ClearFieldDefs();
  // Opens an in-memory dataset with the field definitions and no rows.
  void CreateDataSet();
  // A calculated field, filled by OnCalcFields for each row. Defined while closed.
  Field& AddCalculatedField(const QString& name, SqlType type, int size = 0, int scale = 0);
  // A lookup field: the `resultField` of the row of `lookupDataSet` whose `lookupKeyFields` equal
  // this dataset's `keyFields` ("CDCLIENTE" / "CDCLIENTE" / "NOME"). Defined while closed; the
  // lookup dataset must outlive the lookups (or be destroyed first: the field then reads NULL).
  Field& AddLookupField(const QString& name, const QString& keyFields, ClientDataSet* lookupDataSet,
                        const QString& lookupKeyFields, const QString& resultField,
                        SqlType type = SqlType::VarChar, int size = 0);

  // --- open and close
  void Open();
  // Opens with the fields of the SQL and no rows, without running it: a list before its first
  // search (the statement is only prepared, which reads no table).
  void OpenEmpty();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  // Reads the rows again (same SQL and parameters), staying on the same row when its key is known.
  // Refused (DataSetError) while changes are cached: they would be lost.
  void Refresh();
  DataSetState State() const { return state_; }
  bool IsEmpty() const;

  // --- reading on demand
  // How many rows an open reads at first, and each later read at least; 0 or less: every row at
  // open. Default: DefaultPacketRecords, a list's screen and as much again (a list window's grid
  // shows about 25-30 rows at 1366x768, about 40 maximised on a full-HD screen).
  static constexpr int DefaultPacketRecords = 50;
  void SetPacketRecords(int rows) { packetRecords_ = rows; }
  int PacketRecords() const { return packetRecords_; }
  // Reads every row not read yet (a window that needs all of them: a total of its own, an export).
  void FetchAll();
  // Reads up to `rows` more rows (0: a packet); returns how many became visible.
  int FetchMore(int rows = 0);
  // True once the query has given all its rows (always for an in-memory dataset).
  bool AllRowsRead() const { return allRead_; }
  bool CanFetchMore() const { return Active() && !allRead_; }
  // The moment the rows are read as of (see Statement::openSnapshot): a total of the same rows run
  // in it (BackgroundQuery::start) agrees with them. Empty when none is kept: the rows were read
  // inside a unit or all at once, or every row has been read since (right after an open that read
  // them all it is kept until the event loop turns).
  plat::ReadMoment ReadMoment() const { return moment_; }

  // --- fields
  int FieldCount() const { return int(fields_.size()); }
  Field& Fields(int index) const { return *fields_.at(index); }
  const std::vector<Field*>& FieldList() const { return fields_; }
  // By name, letter case ignored; FieldByName throws DataSetError when there is none.
  Field& FieldByName(const QString& name) const;
  Field* FindField(const QString& name) const;

  // --- the cursor
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int distance);  // rows actually moved
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  int RecordCount() const;  // rows visible (filter applied): reads every row
  int RecNo() const;  // 1-based position of the current row; 0 when there is none
  void SetRecNo(int recNo);
  // Moves to the first row whose fields ("NOME" or "CDPEDIDO;CDITEM") equal the values; false and
  // no move when none does.
  bool Locate(const QString& fields, const std::vector<Value>& values, unsigned options = 0);
  bool Locate(const QString& field, const Value& value, unsigned options = 0) {
    return Locate(field, std::vector<Value>{value}, options);
  }
  // The value of `resultField` in the first visible row whose key fields equal the values, without
  // moving the cursor; NULL when none.
  Value Lookup(const QString& keyFields, const std::vector<Value>& keyValues, const QString& resultField);

  // A mark of the current row; GotoBookmark returns to it (false when the row is gone or hidden).
  using Bookmark = std::uint64_t;
  Bookmark GetBookmark() const;
  bool GotoBookmark(Bookmark bookmark);
  bool BookmarkValid(Bookmark bookmark) const;

  // --- editing (cached until ApplyUpdates)
  void Insert();  // a new row before the current one
  void Append();  // a new row at the end
  void Edit();    // on an empty dataset: Insert
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return modified_; }  // a field changed since Edit/Insert

  // --- in-memory order and filter
  // Field names separated by ';', each optionally followed by " DESC" ("NOME;DTCADASTRO DESC").
  // Calculated and lookup fields are refused. Empty: the order the rows were read in.
  void SetIndexFieldNames(const QString& fields);
  const QString& IndexFieldNames() const { return indexFieldNames_; }
  // The filter expression (see FilterExpression.h), in force while Filtered is on; changing
  // either moves to the first row. A filter that does not parse throws FilterError and the one in
  // force stays.
  void SetFilter(const QString& filter);
  const QString& Filter() const { return filterText_; }
  void SetFiltered(bool filtered);
  bool Filtered() const { return filtered_; }
  void SetFilterCaseInsensitive(bool caseInsensitive);

  // --- the change log
  int ChangeCount() const;  // rows inserted, modified or deleted since last read or applied
  bool UpdatesPending() const { return ChangeCount() > 0; }
  UpdateStatus RecordUpdateStatus() const;  // of the current row
  ApplyResult ApplyUpdates();
  // Throws away every cached change: the rows are back as last read or applied, in browse state.
  void CancelUpdates();
  // Throws away the cached change of the current row only.
  void RevertRecord();
  // Accepts the cached changes in memory without sending them (in-memory datasets).
  void MergeChangeLog();
  // Removes every row (in-memory datasets); nothing is logged.
  void EmptyDataSet();

  // --- events (a handler may throw plat::Abort to stop the operation it precedes)
  Handler BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  Handler BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  Handler BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
  Handler BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
  Handler OnNewRecord;   // fills the defaults of a new row (in insert state)
  Handler OnCalcFields;  // sets the calculated fields of the row being calculated
  // Sees (and may change) the values of each row as it is read from the database, before it is
  // kept: what it sets is the row as read (no change to apply). A list that gives every row a mark
  // at once gives it to the rows not read yet this way, without reading them.
  std::function<void(std::vector<Value>& values)> OnRowRead;

  // --- what controls follow
  int AddListener(Listener listener);  // returns an id for RemoveListener
  void RemoveListener(int id);
  // Expires when the dataset is destroyed: a follower that may outlive it (a dialog deleted later
  // than the form whose dataset it shows) checks it before calling back.
  std::weak_ptr<const void> Lifetime() const { return lifetime_; }
  // Controls stop following (a loop over the rows); the last EnableControls tells them to show
  // everything again.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disabled_ > 0; }

  // --- rows as a grid shows them: the visible rows, with the row being inserted in its place.
  int DisplayRowCount() const;  // reads every row
  int DisplayRowsRead() const;  // the display rows read so far (a grid: see CanFetchMore)
  int DisplayCurrentRow() const;  // -1 when none
  bool IsInsertRow(int displayRow) const;
  const Value& DisplayValue(int displayRow, int fieldIndex);
  QString DisplayTextAt(int displayRow, int fieldIndex);
  UpdateStatus DisplayRowStatus(int displayRow) const;
  // Makes a display row current (a click in the grid).
  void GotoDisplayRow(int displayRow);

 private:
  friend class Field;
  // What the open unit of work holds for a row an apply sent in it (not stored yet).
  struct Sent {
    std::vector<Value> values;
    bool exists = true;     // false: the unit deleted the row
    std::uint64_t seq = 0;  // when the row changed again after it was sent (0: it did not)
    std::vector<std::pair<int, Value>> keys;  // key fields the database filled in
  };
  struct Row {
    std::vector<Value> values;
    std::unique_ptr<std::vector<Value>> original;  // as last read or applied, once changed
    UpdateStatus status = UpdateStatus::Unmodified;
    std::uint64_t id = 0;   // bookmark
    std::uint64_t seq = 0;  // when it entered the change log
    std::unique_ptr<Sent> sent;
  };
  struct PendingChange {  // a change an apply sends
    Row* row;
    UpdateStatus kind;  // the statement: insert, update or delete
    std::uint64_t seq;
  };
  struct SortKey {
    int field;
    bool descending;
  };
  struct MasterLink {
    QString param;
    QString masterField;
  };
  struct LookupCache {
    std::uint64_t generation = ~std::uint64_t(0);
    std::unordered_map<QString, const Row*> rows;
  };
  struct ApplyTarget {
    QString table;
    std::vector<int> columnFields;  // dataset fields written to the table
    std::vector<QString> columns;   // their columns, in the same order
    std::vector<int> keyFields;
    std::vector<QString> keyColumns;
    // per column: its value as read takes part in finding the row (every column but the key
    // columns, matched already, and blobs)
    std::vector<bool> compared;
    std::string signature;  // table and columns: the statements of one target serve only it
  };

  // value access for Field
  const Value& currentValue(int index) const;
  void setFieldValue(Field& field, const Value& value);
  Value oldValue(int index) const;

  void checkActive() const;
  void checkBrowseMode();
  [[noreturn]] void fail(const QString& message) const;
  QString prefixed(const QString& message) const;

  Field* poolField(const QString& name, FieldKind kind);
  void buildFields(const Columns* columns);
  void prepareSelect();  // the statement of the SQL, prepared on this attachment
  void fetchRows();
  // Reads up to `limit` rows (< 0: all) from the open cursor, the visible ones into the view when
  // `intoView`; returns the rows that became visible.
  // `tell`: controls learn of the rows read (RowsRead); off where the caller shows everything again.
  int readRows(int limit, bool intoView, bool tell);
  // Reads until the view holds `count` rows or every row is read; false when it holds fewer.
  bool ensureView(std::size_t count, bool tell = true);
  // The first visible row that matches, reading more rows while none of those read does; -1 when none.
  int findInView(const std::function<bool(Row&)>& match, bool tell);
  int packetSize() const { return packetRecords_ > 0 ? packetRecords_ : DefaultPacketRecords; }
  void readAll() const;  // every row, also from a const query (RecordCount)
  void closeCursor();
  // A row this dataset stored while rows were still to be read: the cursor may meet it again (a
  // new row, a changed key) and leaves it out then.
  void rememberStored(const std::vector<Value>& values);
  QString storedKey(const std::vector<Value>& values) const;
  void openRows();  // after rows_ are loaded: view, cursor, events
  void clearRows();
  void resetParamsFromMaster();
  std::vector<Value> masterLinkValues() const;
  void masterChanged();
  void syncDetails();
  void detach(ClientDataSet* other);

  std::vector<int> resolveFields(const QString& names) const;
  void compileFilter();
  void compileSort();
  bool passesFilter(Row& row);
  bool rowLess(const Row* a, const Row* b) const;
  void rebuildView(Row* keep);
  void placeInView(Row* row, int preferred);
  std::size_t naturalIndex(const Row* row) const;
  const Value& rowValue(Row& row, int index);
  void computeCalc(std::vector<Value>& values);
  // The same after one field of the row changed.
  void computeCalcAfterChange(std::vector<Value>& values, const Field& changed);
  bool hasCalcFields() const { return dataFieldCount_ < int(fields_.size()); }
  Value lookupFieldValue(const Field& f, const std::vector<Value>& values);
  const Row* findByKey(const std::vector<int>& keyFields, const std::vector<Value>& keys);

  void moveTo(int index);
  bool searchValues(const std::vector<int>& fields, const std::vector<Value>& values, std::vector<Value>& out) const;
  void beginInsert(bool atEnd);
  void endRowChange(const Handler& after);
  void acceptRow(Row& row);
  void restoreRow(Row& row);
  void dropRows(UpdateStatus status);
  void keepIfSent(std::unique_ptr<Row> row);
  void touchSent(Row& row);
  bool sameData(const std::vector<Value>& a, const std::vector<Value>& b) const;
  void forgetUnit();
  void unitCommitted();
  void unitRolledBack();
  void rowsChanged();
  void showFromFirst();
  void afterMove();  // calculated fields, controls, details, AfterScroll
  void notify(DataEvent event, const Field* field = nullptr, int row = -1);
  void fire(const Handler& handler) {
    if (handler) handler(*this);
  }

  ApplyTarget resolveApplyTarget();
  std::vector<PendingChange> pendingChanges();
  void applyRow(Row& row, UpdateStatus kind, const ApplyTarget& target, std::vector<std::pair<int, Value>>& returned);
  void markSent(const std::vector<PendingChange>& changes,
                std::vector<std::pair<Row*, std::vector<std::pair<int, Value>>>>& returned);
  Statement& shapeStatement(const ApplyTarget& target, const std::string& shape,
                            const std::function<std::string()>& buildSql);
  void checkAttachment();

  Connection* conn_ = nullptr;
  QString name_;
  QString sql_, updateTable_, keyFields_;
  Params params_;
  Statement select_;
  std::string selectSql_;
  std::unordered_map<std::string, Statement> shapeStatements_;  // apply statements by change shape
  std::string shapeTarget_;
  const void* attachmentSeen_ = nullptr;
  std::vector<QString> primaryKeyCache_;
  QString primaryKeyTable_;

  ClientDataSet* master_ = nullptr;
  std::vector<MasterLink> links_;
  std::vector<Value> masterValues_;  // the master values the rows were read for
  std::vector<ClientDataSet*> dependents_;  // details and datasets whose lookups read this one

  struct FieldDef {
    QString name;
    SqlType type;
    int size, scale;
    bool required;
  };
  std::vector<FieldDef> fieldDefs_;
  std::vector<Field*> extraFields_;  // calculated and lookup fields, in definition order
  std::vector<std::unique_ptr<Field>> pool_;
  std::vector<Field*> fields_;
  std::unordered_map<QString, Field*> byName_;  // upper-case names
  int dataFieldCount_ = 0;
  std::vector<int> trimFields_;
  ColumnsPtr columns_;

  std::vector<std::unique_ptr<Row>> rows_;  // in the order read/inserted; deleted rows stay until applied
  // Rows inserted and sent in the open unit, then taken out of the dataset (deleted, cancelled):
  // the unit still holds them.
  std::vector<std::unique_ptr<Row>> sentGone_;
  UnitEndHook unitHook_;  // while changes sent in an open unit wait for its end
  std::vector<Row*> view_;                  // the visible rows, in sort order
  ResultSet cursor_;                        // the rows still to read
  plat::ReadMoment moment_;                 // the snapshot they are read in
  std::uint64_t momentGeneration_ = 0;
  bool openingNow_ = false;
  bool allRead_ = true;
  int packetRecords_ = DefaultPacketRecords;
  std::vector<int> storedKeyFields_;             // key fields of the rows in storedKeys_
  std::unordered_set<QString> storedKeys_;  // rows stored by this dataset while cursor_ is open
  int cur_ = -1;
  bool bof_ = true, eof_ = true;
  DataSetState state_ = DataSetState::Inactive;
  std::vector<Value> editBuf_;
  int insertPos_ = -1;
  bool modified_ = false;
  const std::vector<Value>* readOverride_ = nullptr;  // rows being calculated or shown by a grid
  std::vector<Value>* calcTarget_ = nullptr;
  std::uint64_t nextId_ = 1, nextSeq_ = 1, generation_ = 0;

  QString indexFieldNames_;
  std::vector<SortKey> sort_;
  QString filterText_;
  bool filtered_ = false, filterCaseInsensitive_ = false;
  FilterExpression filter_;

  std::unordered_map<QString, LookupCache> lookupCaches_;

  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
  int disabled_ = 0;
};

}  // namespace plat
