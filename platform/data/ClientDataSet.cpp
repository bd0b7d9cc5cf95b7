/*
 * Holds the rows of a query, or of fields defined in code, in memory, where they can be walked,
 * edited, sorted, filtered and later saved. The rows belong to rows_; view_ holds plain pointers
 * to the visible ones in display order, and cur_ is an index into it, so view_ must let go of a
 * row before the row is freed. Opening builds the fields and reads a first packet or the whole
 * result, and later moves and searches pull in the rest. Edits live in editBuf_ until Post puts
 * them into the row, with a status and a sequence number that form the change log. ApplyUpdates
 * sends that log in order; inside a transaction that was already open, the log waits for its
 * commit or rollback. Changes to the rows raise generation_, which makes the lookup caches stale,
 * and end in notify and syncDetails for the controls and the detail datasets.
 */
#include "platform/data/ClientDataSet.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/data/MemoryPolicy.h"
#include "platform/data/ResolverSql.h"
#include "platform/data/SearchFold.h"
#include "platform/data/ValueFormat.h"
#include "platform/data/ValueOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedParameters.h"
#include "platform/db/Transaction.h"

namespace plat {

namespace {

// Several readers return a reference even when there is no value, so they need a null that
// outlives the call.
const Value kNull;

// Cuts a list such as "A; B;;" into A and B: blanks around names go, and so do empty parts.
std::vector<QString> splitNames(const QString& names) {
  std::vector<QString> out;
  if (!names.contains(QLatin1Char(';'))) {  // one name, the usual case: no list to split
    QString t = names.trimmed();
    if (!t.isEmpty()) out.push_back(std::move(t));
    return out;
  }
  for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString t = part.trimmed();
    if (!t.isEmpty()) out.push_back(t);
  }
  return out;
}

// Errors that are not a row's: the connection or the database went away. The change log is kept
// and the error reaches the caller.
bool isRowFailure(const DbError& e) {
  if (e.gdsCodes().empty()) return false;  // found by the database layer itself (connection closed...)
  static const std::intptr_t lost[] = {
      335544324,  // bad_db_handle
      335544421,  // connect_reject
      335544506,  // shutinprog
      335544528,  // shutdown
      335544648,  // conn_lost
      335544704,  // net_lookup_err
      335544721,  // network_error
      335544722,  // net_connect_err
      335544724,  // net_event_connect_err
      335544726,  // net_read_err
      335544727,  // net_write_err
      335544741,  // lost_db_connection
      335544856,  // att_shutdown
  };
  // One code from the list is enough, wherever it stands among the codes of the error.
  for (std::intptr_t code : e.gdsCodes())
    for (std::intptr_t l : lost)
      if (code == l) return false;
  return true;
}

// An update or delete that found no row to change.
struct RowNotFound {};

// The dataset OpenEmpty is opening: its open builds the fields and reads no row.
thread_local const ClientDataSet* fieldsOnlyFor = nullptr;

// The same value, of the same kind (a number and its text are different values).
bool sameValue(const Value& a, const Value& b) { return a == b && a.kind() == b.kind(); }

// A fixed-length text without the blanks that pad it.
void trimTrailingBlanks(Value& v) {
  // Anything but a text is left alone, and so is a text with no blank at its end, which avoids a
  // copy for the common value. "AB  " becomes "AB", and a text of blanks becomes an empty text.
  const QString* s = v.get<QString>();
  if (!s || s->isEmpty() || s->back() != QLatin1Char(' ')) return;
  qsizetype n = s->size();
  while (n > 0 && s->at(n - 1) == QLatin1Char(' ')) --n;
  v = Value(s->left(n));
}

// Key of a row for the lookup cache: the texts of the key values.
QString keyText(const std::vector<const Value*>& values) {
  QString k;
  k.reserve(qsizetype(values.size()) * 16);
  // A null is written as a mark of its own so that it differs from an empty text. The separator
  // after each value keeps the pair AB, C apart from A, BC.
  for (const Value* v : values) {
    if (v->isNull()) k += QChar(0x01);
    else k += BrazilianText(*v);
    k += QChar(0x1F);
  }
  return k;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// construction

ClientDataSet::ClientDataSet(Connection* connection, QString name) : conn_(connection), name_(std::move(name)) {}

ClientDataSet::~ClientDataSet() {
  unitHook_.reset();  // an open unit must not call back a dataset that is gone
  listeners_.clear();
  // The others hold plain pointers to this dataset as master or lookup source. Both directions are
  // undone here, or one of them would later follow a pointer to freed memory.
  const std::vector<ClientDataSet*> deps = dependents_;
  for (ClientDataSet* d : deps) d->detach(this);
  if (master_) master_->detach(this);
  for (auto& f : pool_)
    if (f->lookupDataSet_ && f->lookupDataSet_ != this) f->lookupDataSet_->detach(this);
}

// `other` is going away or no longer refers to this dataset: forget every link with it.
void ClientDataSet::detach(ClientDataSet* other) {
  // Takes out all entries of the other dataset: it may be listed several times, once as a detail
  // and once for each lookup field that reads from this one.
  dependents_.erase(std::remove(dependents_.begin(), dependents_.end(), other), dependents_.end());
  if (master_ == other) master_ = nullptr;
  for (auto& f : pool_)
    if (f->lookupDataSet_ == other) f->lookupDataSet_ = nullptr;
}

QString ClientDataSet::prefixed(const QString& message) const {
  return name_.isEmpty() ? message : name_ + QLatin1String(": ") + message;
}

void ClientDataSet::fail(const QString& message) const { throw DataSetError(prefixed(message).toStdString()); }

void ClientDataSet::checkActive() const {
  if (!Active()) fail(QStringLiteral("Não é possível realizar esta operação em um conjunto de dados fechado"));
}

// Ends an edit before the cursor moves: a changed row is posted, an untouched one cancelled. Post
// can throw, for a required field left empty or from a handler, and then the caller's move does
// not happen and the edit stays open.
void ClientDataSet::checkBrowseMode() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    if (modified_) Post();
    else Cancel();
  }
}

// ---------------------------------------------------------------------------------------------
// source

void ClientDataSet::SetConnection(Connection* connection) {
  if (connection == conn_) return;
  closeCursor();  // the rows still to read were the other connection's
  conn_ = connection;
  select_ = Statement();
  selectSql_.clear();
  shapeStatements_.clear();
  // The key columns were read from the other database, where a table of the same name may have a
  // different key.
  primaryKeyCache_.clear();
  primaryKeyTable_.clear();
}

// Prepared statements belong to one attachment: a connection opened again needs them prepared again.
void ClientDataSet::checkAttachment() {
  // The address serves only as an identity to compare with the one seen last. A change also drops
  // the statements cached for applying.
  const void* att = conn_ ? static_cast<const void*>(conn_->attachment().get()) : nullptr;
  if (att == attachmentSeen_) return;
  attachmentSeen_ = att;
  closeCursor();
  select_ = Statement();
  selectSql_.clear();
  shapeStatements_.clear();
}

// Replaces the query and its parameter list. A parameter that keeps its name keeps its value,
// while a new one starts null, so changing only the text does not lose what the caller had set.
void ClientDataSet::SetCommandText(const QString& sql) {
  sql_ = sql;
  select_ = Statement();
  selectSql_.clear();
  const ParsedSql parsed = parseNamedParameters(sql.toStdString());
  Params next;
  for (const std::string& name : parsed.names) {
    Param p{name, Value()};
    for (const Param& old : params_)
      if (old.name == name) p.value = old.value;
    next.push_back(std::move(p));
  }
  params_ = std::move(next);
}

void ClientDataSet::SetTable(const QString& table, const QString& orderColumns) {
  // The names become part of the SQL text, so both the table and the order columns are refused
  // unless they are plain identifiers. A list "NOME;CODIGO" becomes an ORDER BY with the two
  // columns.
  if (!IsPlainIdentifier(table)) fail(QStringLiteral("Nome de tabela inválido: '%1'").arg(table));
  QString sql = QLatin1String("SELECT * FROM ") + QuotedIdentifier(table.toUpper());
  const std::vector<QString> order = splitNames(orderColumns);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!IsPlainIdentifier(order[i])) fail(QStringLiteral("Nome de coluna inválido: '%1'").arg(order[i]));
    sql += (i ? QLatin1String(", ") : QLatin1String(" ORDER BY ")) + QuotedIdentifier(order[i].toUpper());
  }
  SetCommandText(sql);
  SetUpdateTable(table);
}

void ClientDataSet::SetUpdateTable(const QString& table) {
  // A plain name is matched in capitals; any other is kept exactly as given.
  updateTable_ = IsPlainIdentifier(table) ? table.toUpper() : table;
}

void ClientDataSet::SetKeyFields(const QString& fields) { keyFields_ = fields; }

// Returns the stored value itself, so assigning to it sets the parameter. The reference lasts
// until SetCommandText builds a new list. A name the query does not have is an error.
Value& ClientDataSet::ParamByName(const QString& name) {
  const std::string wanted = name.toUpper().toStdString();
  for (Param& p : params_)
    if (p.name == wanted) return p.value;
  fail(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

std::vector<QString> ClientDataSet::ParamNames() const {
  std::vector<QString> out;
  for (const Param& p : params_) out.push_back(QString::fromStdString(p.name));
  return out;
}

void ClientDataSet::SetMasterSource(ClientDataSet* master, const QString& links) {
  if (master == this) fail(QStringLiteral("Um conjunto de dados não pode ser mestre de si mesmo"));
  if (master_) {
    // One entry is removed and not all: others may stand for lookup fields of this dataset that
    // read from the same one.
    auto it = std::find(master_->dependents_.begin(), master_->dependents_.end(), this);
    if (it != master_->dependents_.end()) master_->dependents_.erase(it);
  }
  master_ = master;
  links_.clear();
  for (const QString& part : splitNames(links)) {
    // A link reads PARAM=FIELD, the parameter here and the field in the master. A part without the
    // sign, or with nothing before it, is refused.
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    if (eq <= 0) fail(QStringLiteral("Ligação mestre-detalhe inválida: '%1'").arg(part));
    links_.push_back({part.left(eq).trimmed().toUpper(), part.mid(eq + 1).trimmed()});
  }
  if (master_) master_->dependents_.push_back(this);
  // Forgets the values the rows were read for, so the next change in the new master is compared
  // with nothing.
  masterValues_.clear();
}

// ---------------------------------------------------------------------------------------------
// field definitions

void ClientDataSet::AddFieldDef(const QString& name, SqlType type, int size, int scale, bool required) {
  if (Active()) fail(QStringLiteral("Os campos só podem ser definidos com o conjunto de dados fechado"));
  fieldDefs_.push_back({name, type, size, scale, required});
}

void ClientDataSet::ClearFieldDefs() {
  if (Active()) fail(QStringLiteral("Os campos só podem ser definidos com o conjunto de dados fechado"));
  fieldDefs_.clear();
}

// Fields are kept for the life of the dataset and found again by name and kind. A pointer to a
// field, with its handlers, therefore stays good through closing and opening, also when the query
// changes.
Field* ClientDataSet::poolField(const QString& name, FieldKind kind) {
  for (auto& f : pool_)
    if (f->kind_ == kind && f->name_.compare(name, Qt::CaseInsensitive) == 0) return f.get();
  pool_.emplace_back(new Field(this, name, kind));
  return pool_.back().get();
}

Field& ClientDataSet::AddCalculatedField(const QString& name, SqlType type, int size, int scale) {
  if (Active()) fail(QStringLiteral("Os campos só podem ser definidos com o conjunto de dados fechado"));
  Field* f = poolField(name, FieldKind::Calculated);
  f->type_ = type;
  f->size_ = size;
  f->scale_ = scale;
  // Defining the same name again changes the field in place and does not list it twice.
  if (std::find(extraFields_.begin(), extraFields_.end(), f) == extraFields_.end()) extraFields_.push_back(f);
  return *f;
}

Field& ClientDataSet::AddLookupField(const QString& name, const QString& keyFields, ClientDataSet* lookupDataSet,
                                     const QString& lookupKeyFields, const QString& resultField, SqlType type,
                                     int size) {
  if (Active()) fail(QStringLiteral("Os campos só podem ser definidos com o conjunto de dados fechado"));
  if (!lookupDataSet) fail(QStringLiteral("Campo '%1': falta o conjunto de dados de consulta").arg(name));
  Field* f = poolField(name, FieldKind::Lookup);
  f->type_ = type;
  f->size_ = size;
  f->lookupKeyFields_ = keyFields;
  f->lookupLookupKeys_ = lookupKeyFields;
  f->lookupResultField_ = resultField;
  // This dataset registers with its source so that the source can clear the pointer when it is
  // destroyed. There is one entry per field, so moving a field to another source takes out just
  // one.
  if (f->lookupDataSet_ != lookupDataSet) {
    if (f->lookupDataSet_ && f->lookupDataSet_ != this) {
      auto& deps = f->lookupDataSet_->dependents_;
      auto it = std::find(deps.begin(), deps.end(), this);
      if (it != deps.end()) deps.erase(it);
    }
    f->lookupDataSet_ = lookupDataSet;
    if (lookupDataSet != this) lookupDataSet->dependents_.push_back(this);
  }
  if (std::find(extraFields_.begin(), extraFields_.end(), f) == extraFields_.end()) extraFields_.push_back(f);
  return *f;
}

// Lays out the fields: the columns of the query, or the definitions made in code, come first, then
// the calculated and lookup fields. A field's index_ is its place in this list and also its place
// in the values of a row.
void ClientDataSet::buildFields(const Columns* columns) {
  std::vector<Field*> list;
  byName_.clear();
  trimFields_.clear();
  auto addName = [&](Field* f) { byName_[f->name_.toUpper()] = f; };
  if (columns) {
    for (const Column& col : *columns) {
      const QString label = QString::fromStdString(col.label());
      QString unique = label;
      // A query may return the same label twice. The second NOME becomes NOME_1 and the third
      // NOME_2, so that each column can be reached by name.
      for (int n = 1; byName_.count(unique.toUpper()); ++n) unique = label + QLatin1Char('_') + QString::number(n);
      Field* f = poolField(unique, FieldKind::Data);
      f->type_ = col.type;
      f->size_ = col.isText() ? col.length : 0;
      f->scale_ = col.scale;
      f->baseTable_ = QString::fromStdString(col.relation);
      f->baseColumn_ = QString::fromStdString(col.name);
      // Fixed-length columns arrive padded with blanks; their positions are noted so that readRows
      // trims just those.
      f->trimOnLoad_ = col.type == SqlType::Char;
      if (f->trimOnLoad_) trimFields_.push_back(int(list.size()));
      list.push_back(f);
      addName(f);
    }
  } else {
    for (const FieldDef& d : fieldDefs_) {
      if (byName_.count(d.name.toUpper())) fail(QStringLiteral("Campo '%1' definido duas vezes").arg(d.name));
      Field* f = poolField(d.name, FieldKind::Data);
      f->type_ = d.type;
      f->size_ = d.size;
      f->scale_ = d.scale;
      f->required_ = d.required;
      f->baseTable_.clear();
      f->baseColumn_ = d.name;
      f->trimOnLoad_ = false;
      list.push_back(f);
      addName(f);
    }
  }
  // The border used throughout the class: an index below it is stored data, and one from it
  // upwards is computed.
  dataFieldCount_ = int(list.size());
  for (Field* f : extraFields_) {
    if (byName_.count(f->name_.toUpper())) fail(QStringLiteral("Campo '%1' definido duas vezes").arg(f->name_));
    list.push_back(f);
    addName(f);
  }
  // Fields of an earlier query stay in the pool. Their index of -1 marks them as absent, and reads
  // then give null.
  for (auto& f : pool_) f->index_ = -1;
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->index_ = int(i);
  fields_ = std::move(list);
}

Field* ClientDataSet::FindField(const QString& name) const {
  // Field names are kept in capitals and the program names them so: the exact name is tried first,
  // which spares a copy of the name on every lookup.
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;
  it = byName_.find(name.toUpper());
  return it == byName_.end() ? nullptr : it->second;
}

Field& ClientDataSet::FieldByName(const QString& name) const {
  Field* f = FindField(name);
  if (!f) fail(QStringLiteral("Campo '%1' não encontrado").arg(name));
  return *f;
}

std::vector<int> ClientDataSet::resolveFields(const QString& names) const {
  std::vector<int> out;
  for (const QString& n : splitNames(names)) out.push_back(FieldByName(n).index_);
  return out;
}

// ---------------------------------------------------------------------------------------------
// open, close, refresh

void ClientDataSet::Open() {
  if (Active()) return;
  KeepFreedMemoryForReuse();
  fire(BeforeOpen);
  try {
    if (sql_.trimmed().isEmpty()) {
      if (fieldDefs_.empty()) fail(QStringLiteral("Não há comando SQL nem campos definidos"));
      columns_.reset();
      buildFields(nullptr);
      rows_.clear();
    } else {
      // The parameters take the master's current values before the statement runs.
      if (master_) resetParamsFromMaster();
      fetchRows();
    }
    openRows();
  } catch (...) {
    // A failure at any step leaves the dataset closed and without rows, and the caller gets the
    // error.
    clearRows();
    state_ = DataSetState::Inactive;
    throw;
  }
  // The controls learn of the rows first, then the handler runs, then the details open for the
  // first row. AfterScroll comes last and only when there is a row to stand on.
  notify(DataEvent::Opened);
  fire(AfterOpen);
  syncDetails();
  if (!view_.empty()) fire(AfterScroll);
}

void ClientDataSet::OpenEmpty() {
  Close();
  if (sql_.trimmed().isEmpty()) fail(QStringLiteral("Não há comando SQL"));
  // Names this dataset and not just a flag: another dataset opened by a handler during this call
  // still reads its rows. It is cleared on both ways out.
  fieldsOnlyFor = this;
  try {
    Open();
  } catch (...) {
    fieldsOnlyFor = nullptr;
    throw;
  }
  fieldsOnlyFor = nullptr;
}

void ClientDataSet::CreateDataSet() {
  Close();
  if (fieldDefs_.empty()) fail(QStringLiteral("Nenhum campo definido"));
  const QString sql = sql_;
  // Open chooses between the query and the field definitions by whether the text is empty, so the
  // text is put aside for the call and restored even on failure.
  sql_.clear();
  try {
    Open();
  } catch (...) {
    sql_ = sql;
    throw;
  }
  sql_ = sql;
}

void ClientDataSet::prepareSelect() {
  if (!conn_) fail(QStringLiteral("Conjunto de dados sem conexão com o banco de dados"));
  // The attachment is checked first because it may throw the prepared statement away. The old
  // cursor is closed before the same statement is run again. An unchanged text on the same
  // attachment keeps its statement.
  checkAttachment();
  closeCursor();
  const std::string sql = sql_.toStdString();
  if (!select_.isValid() || selectSql_ != sql) {
    select_ = conn_->prepare(sql);
    selectSql_ = sql;
  }
}

void ClientDataSet::fetchRows() {
  prepareSelect();
  if (fieldsOnlyFor == this) {  // OpenEmpty: the statement only prepared, which reads no table
    columns_ = select_.columnsPtr();
    buildFields(columns_.get());
    forgetUnit();
    view_.clear();
    rows_.clear();
    return;
  }
  // Parameters are set afresh on each run, since the statement may have been kept from the last
  // one.
  select_.clearParameters();
  for (const Param& p : params_) select_.set(p.name, p.value);
  // The cursor stays open only outside a unit (the unit's end would close it under the rows still to
  // read) and for a plain SELECT (a locking one needs the unit it locks for).
  const bool onDemand = packetRecords_ > 0 && indexFieldNames_.trimmed().isEmpty() && !conn_->inTransaction() &&
                        select_.type() == StatementType::Select;
  ResultSet rs = onDemand ? select_.openSnapshot() : select_.open();
  columns_ = rs.columnsPtr();
  buildFields(columns_.get());
  // Order matters for view_: it points into rows_ and is emptied before the rows are freed.
  forgetUnit();
  view_.clear();
  rows_.clear();
  moment_ = rs.moment();
  cursor_ = std::move(rs);
  allRead_ = false;
  // While this is set, closeCursor keeps moment_. A short result ends within the first packet, and
  // readRows then closes the cursor at once, which would otherwise drop the moment that was just
  // stored. On failure it is lowered first, so that everything goes.
  openingNow_ = true;
  try {
    // On demand, one packet; otherwise a negative limit reads to the end. The rows go into rows_
    // alone, and the caller builds the view afterwards.
    readRows(onDemand ? packetRecords_ : -1, false, false);
  } catch (...) {
    openingNow_ = false;
    closeCursor();
    throw;
  }
  openingNow_ = false;
  if (allRead_ && moment_.isValid()) {
    // Every row came with the first packet: the moment is kept until the window that opened the
    // list has asked for its totals (the rest of this turn of the event loop), then let go of.
    QCoreApplication* app = QCoreApplication::instance();
    if (app)
      QTimer::singleShot(0, app, [weak = std::weak_ptr<const void>(lifetime_), this, gen = ++momentGeneration_] {
        // The dataset may be gone when the timer fires, so the weak pointer is tested before a
        // member is touched. The number tells whether the moment is still the one this timer was
        // set for or belongs to a later opening.
        if (!weak.expired() && gen == momentGeneration_ && allRead_) moment_.reset();
      });
  }
}

// Reads up to limit rows, or to the end when it is negative. The result counts the rows added to
// the view, so it can be 0 although rows were read: the filter hid them, or they went to rows_
// only.
int ClientDataSet::readRows(int limit, bool intoView, bool tell) {
  if (allRead_) return 0;
  const std::size_t total = fields_.size();
  const bool useFilter = intoView && filtered_ && !filter_.IsEmpty();
  const std::size_t before = view_.size();
  const int firstNew = DisplayRowsRead();
  int read = 0;
  try {
    while (limit < 0 || read < limit) {
      if (!cursor_.next()) {
        allRead_ = true;
        break;
      }
      ++read;
      auto row = std::make_unique<Row>();
      row->values = cursor_.takeValues();
      for (int i : trimFields_) trimTrailingBlanks(row->values[i]);
      // Room for the calculated and lookup fields behind the columns of the query.
      if (row->values.size() < total) row->values.resize(total);
      if (OnRowRead) OnRowRead(row->values);
      // A row that this dataset stored while the cursor was still open can come out of the cursor
      // too. Its key was remembered when it was stored, and the second copy is dropped.
      if (!storedKeys_.empty() && storedKeys_.count(storedKey(row->values))) continue;  // shown already
      row->id = nextId_++;
      Row* r = row.get();
      rows_.push_back(std::move(row));
      if (intoView && (!useFilter || passesFilter(*r))) view_.push_back(r);
    }
  } catch (...) {
    // After an error the rows already read remain, and the dataset counts as fully read: nothing
    // tries this cursor again.
    closeCursor();
    throw;
  }
  if (allRead_) closeCursor();
  // The lookup caches were built from fewer rows.
  if (read > 0) ++generation_;
  const int added = int(view_.size() - before);
  if (tell && added > 0) notify(DataEvent::RowsRead, nullptr, firstNew);
  return added;
}

bool ClientDataSet::ensureView(std::size_t count, bool tell) {
  // Asks for a whole packet or for what is missing, whichever is larger: with 40 rows shown, 100
  // wanted and packets of 50, it asks for 60. The loop repeats because a filter may let few of
  // them through. The result tells whether the count was reached.
  while (view_.size() < count && !allRead_)
    readRows(std::max(packetSize(), int(count - view_.size())), true, tell);
  return view_.size() >= count;
}

int ClientDataSet::findInView(const std::function<bool(Row&)>& match, bool tell) {
  // The position lives outside the inner loop, so after a packet the search goes on at the first
  // new row. That holds because new rows are added at the end; a view sorted in memory has had its
  // rows read already.
  for (std::size_t r = 0;;) {
    for (; r < view_.size(); ++r)
      if (match(*view_[r])) return int(r);
    if (allRead_) return -1;
    readRows(packetSize(), true, tell);
  }
}

void ClientDataSet::readAll() const {
  // Counting is const for the caller, but it may have to read the rest of the result, and the
  // controls are told of the new rows.
  if (!allRead_ && Active()) const_cast<ClientDataSet*>(this)->readRows(-1, true, true);
}

void ClientDataSet::closeCursor() {
  cursor_ = ResultSet();  // its read-only transaction ends with it (or with the last moment's holder)
  if (!openingNow_) {
    moment_.reset();
    ++momentGeneration_;
  }
  // Also set when reading was broken off: it means that nothing more will come, not that the end
  // was seen. The remembered keys serve the open cursor alone and go with it.
  allRead_ = true;
  storedKeys_.clear();
  storedKeyFields_.clear();
}

void ClientDataSet::FetchAll() { readAll(); }

// Brings at least one more visible row if there is one: a packet hidden whole by the filter is
// followed by another. Zero or less asks for the usual packet size.
int ClientDataSet::FetchMore(int rows) {
  if (!Active()) return 0;
  int added = 0;
  while (added == 0 && !allRead_) added += readRows(rows > 0 ? rows : packetSize(), true, true);
  return added;
}

QString ClientDataSet::storedKey(const std::vector<Value>& values) const {
  std::vector<const Value*> key;
  for (int f : storedKeyFields_) key.push_back(&values[f]);
  return keyText(key);
}

void ClientDataSet::rememberStored(const std::vector<Value>& values) {
  // With the cursor closed no second copy can arrive. Without key fields, which ApplyUpdates
  // supplies, there is nothing to recognise it by.
  if (allRead_ || storedKeyFields_.empty()) return;
  storedKeys_.insert(storedKey(values));
}

bool ClientDataSet::IsEmpty() const {
  // A new row being typed counts, although it is in no list yet. Otherwise reading goes on just
  // until one row is visible, which is cheaper than RecordCount.
  if (state_ == DataSetState::Insert) return false;
  if (view_.empty() && !allRead_ && Active()) const_cast<ClientDataSet*>(this)->ensureView(1);
  return view_.empty();
}

int ClientDataSet::RecordCount() const {
  readAll();
  return int(view_.size());
}

// Makes the rows just read visible. The order and the filter are compiled here because they hold
// field indexes, which opening may have changed.
void ClientDataSet::openRows() {
  state_ = DataSetState::Browse;
  modified_ = false;
  editBuf_.clear();
  insertPos_ = -1;
  ++generation_;
  lookupCaches_.clear();
  compileSort();
  if (!sort_.empty()) readRows(-1, false, false);  // an order in memory needs every row
  if (filtered_) compileFilter();
  else filter_ = FilterExpression();
  rebuildView(nullptr);
  // A filter may hide much of the first packet, so more is read until a packet of visible rows is
  // there or the result ends.
  if (filtered_ && !filter_.IsEmpty()) ensureView(std::size_t(packetSize()), false);
  if (cur_ < 0 && !view_.empty()) cur_ = 0;
  // Just opened, the cursor counts as at the beginning; it is also at the end when there is no
  // row.
  bof_ = true;
  eof_ = view_.empty();
  if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
  // Remembered so that masterChanged can tell a real change in the link from a mere move in the
  // master.
  masterValues_ = master_ ? masterLinkValues() : std::vector<Value>();
}

void ClientDataSet::clearRows() {
  closeCursor();
  rows_.clear();
  forgetUnit();
  view_.clear();
  editBuf_.clear();
  insertPos_ = -1;
  cur_ = -1;
  bof_ = eof_ = true;
  modified_ = false;
  lookupCaches_.clear();
  masterValues_.clear();
  ++generation_;
}

void ClientDataSet::Close() {
  if (!Active()) return;
  fire(BeforeClose);
  // The state changes before the rows go, so whoever asks from here on sees a closed dataset. In
  // the last step the details find their master inactive and are read again with null link values.
  state_ = DataSetState::Inactive;
  moment_.reset();
  ++momentGeneration_;
  clearRows();
  notify(DataEvent::Closed);
  fire(AfterClose);
  syncDetails();
}

void ClientDataSet::Refresh() {
  checkBrowseMode();
  // Reading again replaces the rows, and the change log lives in them.
  if (UpdatesPending())
    fail(QStringLiteral("É necessário gravar ou cancelar as alterações antes de atualizar os dados"));
  if (sql_.trimmed().isEmpty()) return;
  fire(BeforeRefresh);
  // The current row is found again by its key when the key is known without asking the database.
  std::vector<int> keyIdx;
  if (!keyFields_.isEmpty()) {
    keyIdx = resolveFields(keyFields_);
  } else if (!primaryKeyCache_.empty() && !primaryKeyTable_.isEmpty()) {
    for (const QString& col : primaryKeyCache_)
      for (int i = 0; i < dataFieldCount_; ++i)
        if (fields_[i]->baseColumn_.compare(col, Qt::CaseInsensitive) == 0 &&
            fields_[i]->baseTable_.compare(primaryKeyTable_, Qt::CaseInsensitive) == 0)
          keyIdx.push_back(i);
    // Part of a key could point to the wrong row, so without all its columns the position is used
    // instead.
    if (keyIdx.size() != std::size_t(primaryKeyCache_.size())) keyIdx.clear();
  }
  std::vector<Value> keyVals;
  const int oldCur = cur_;
  // Copied now, since fetchRows frees the row they are read from.
  if (cur_ >= 0)
    for (int i : keyIdx) keyVals.push_back(view_[cur_]->values[i]);
  if (master_) resetParamsFromMaster();
  fetchRows();
  ++generation_;
  lookupCaches_.clear();
  // The fields were laid out again, so the sort indexes are worked out again before the view is
  // built.
  compileSort();
  rebuildView(nullptr);
  if (filtered_ && !filter_.IsEmpty()) ensureView(std::size_t(packetSize()), false);
  if (cur_ < 0 && !view_.empty()) cur_ = 0;
  if (!keyVals.empty()) {
    // Reads further packets if the row is not in the first one. If it no longer exists, the cursor
    // stays on the first row.
    const int found = findInView(
        [&](Row& row) {
          for (std::size_t k = 0; k < keyIdx.size(); ++k)
            if (!(row.values[keyIdx[k]] == keyVals[k])) return false;
          return true;
        },
        false);
    if (found >= 0) cur_ = found;
  } else if (oldCur >= 0) {
    // Without a key the same position is taken, limited to what is left: position 30 in a list
    // that now has 12 rows becomes 11, the last.
    ensureView(std::size_t(oldCur) + 1, false);
    if (!view_.empty()) cur_ = std::clamp(oldCur, 0, int(view_.size()) - 1);
  }
  bof_ = eof_ = view_.empty();
  if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
  masterValues_ = master_ ? masterLinkValues() : std::vector<Value>();
  notify(DataEvent::DataChanged);
  notify(DataEvent::Scrolled, nullptr, DisplayCurrentRow());
  syncDetails();
  fire(AfterRefresh);
}

// ---------------------------------------------------------------------------------------------
// master-detail

void ClientDataSet::resetParamsFromMaster() {
  if (!master_) return;
  for (Param& p : params_) {
    QString masterField = QString::fromStdString(p.name);
    // Without explicit links, a parameter takes the master's field of the same name, and one with
    // no such field keeps its value. With links, only the parameters named there are set, and a
    // missing master field is an error.
    bool linked = links_.empty();
    for (const MasterLink& l : links_)
      if (l.param.toStdString() == p.name) {
        masterField = l.masterField;
        linked = true;
      }
    if (!linked) continue;
    Field* f = master_->FindField(masterField);
    if (!f) {
      if (!links_.empty()) fail(QStringLiteral("Campo mestre '%1' não encontrado").arg(masterField));
      continue;
    }
    // A closed master gives null, so the details are read for no parent.
    p.value = master_->Active() ? f->AsValue() : Value();
  }
}

// The master's values in a fixed order, for comparison with masterValues_. It picks the fields as
// resetParamsFromMaster does, and the two must stay in step: a parameter set there but missing
// here would not lead to a new reading.
std::vector<Value> ClientDataSet::masterLinkValues() const {
  std::vector<Value> out;
  if (!master_) return out;
  if (links_.empty()) {
    for (const Param& p : params_) {
      Field* f = master_->FindField(QString::fromStdString(p.name));
      if (f) out.push_back(master_->Active() ? f->AsValue() : Value());
    }
  } else {
    for (const MasterLink& l : links_) {
      Field* f = master_->FindField(l.masterField);
      out.push_back(f && master_->Active() ? f->AsValue() : Value());
    }
  }
  return out;
}

void ClientDataSet::masterChanged() {
  if (!Active()) return;
  // Moving between master rows with the same link values costs no query.
  if (masterLinkValues() == masterValues_) return;
  // An open edit in the detail is posted before its rows are replaced. What was posted then waits
  // in the change log, which the next test respects.
  checkBrowseMode();
  // Cached changes stay with the rows they were made on until they are applied or cancelled.
  if (UpdatesPending()) return;
  Close();
  Open();
}

void ClientDataSet::syncDetails() {
  if (dependents_.empty()) return;
  // Works on a list of its own, because reopening a detail runs handlers that may change the
  // links. Datasets that just look values up here are skipped, and a detail listed several times
  // is handled once.
  std::vector<ClientDataSet*> details;
  for (ClientDataSet* d : dependents_)
    if (d->master_ == this && std::find(details.begin(), details.end(), d) == details.end()) details.push_back(d);
  for (ClientDataSet* d : details) d->masterChanged();
}

// ---------------------------------------------------------------------------------------------
// values

const Value& ClientDataSet::currentValue(int index) const {
  // The source of a field's value, by priority: the row being calculated or drawn, then the buffer
  // of an edit or insert, then the current row. With none of them the value is null.
  const std::vector<Value>* v = readOverride_;
  if (!v) {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) v = &editBuf_;
    else if (cur_ >= 0) v = &view_[cur_]->values;
    else return kNull;
  }
  if (index < 0 || index >= int(v->size())) return kNull;
  return (*v)[index];
}

// The value as last read or applied: the saved original of a changed row, else the row itself. A
// row not stored yet has none.
Value ClientDataSet::oldValue(int index) const {
  if (index < 0 || state_ == DataSetState::Insert || cur_ < 0) return Value();
  const Row* r = view_[cur_];
  if (r->status == UpdateStatus::Inserted) return Value();
  const std::vector<Value>& v = r->original ? *r->original : r->values;
  return index < int(v.size()) ? v[index] : Value();
}

void ClientDataSet::setFieldValue(Field& f, const Value& value) {
  // While OnCalcFields runs, an assignment goes to the row being calculated. No edit mode is
  // needed, but only calculated fields may be written.
  if (calcTarget_) {
    if (f.kind_ != FieldKind::Calculated || f.index_ < 0)
      fail(QStringLiteral("Campo '%1' não pode ser modificado no cálculo").arg(f.name_));
    try {
      (*calcTarget_)[f.index_] = ConvertForType(value, f.type_, f.scale_);
    } catch (const std::exception& e) {
      f.conversionError(e);
    }
    return;
  }
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    fail(QStringLiteral("Conjunto de dados não está em modo de edição ou inserção"));
  if (f.index_ < 0 || f.kind_ != FieldKind::Data || f.readOnly_)
    fail(QStringLiteral("Campo '%1' não pode ser modificado").arg(f.name_));
  Value converted;
  try {
    converted = ConvertForType(value, f.type_, f.scale_);
  } catch (const std::exception& e) {
    f.conversionError(e);
  }
  // The new value is in place before OnValidate runs, so the handler reads it through the field as
  // usual. If it throws, the old value returns and the row does not count as modified.
  Value old = std::move(editBuf_[f.index_]);
  editBuf_[f.index_] = std::move(converted);
  if (f.OnValidate) {
    try {
      f.OnValidate(f);
    } catch (...) {
      editBuf_[f.index_] = std::move(old);
      throw;
    }
  }
  modified_ = true;
  // Calculated fields follow before OnChange and the controls look at the row.
  if (hasCalcFields()) computeCalcAfterChange(editBuf_, f);
  if (f.OnChange) f.OnChange(f);
  notify(DataEvent::FieldChanged, &f, DisplayCurrentRow());
}

const Value& ClientDataSet::rowValue(Row& row, int index) {
  // A computed field is worked out at the moment it is read, since rows are stored with that part
  // empty. Data columns are returned as they are.
  if (index >= dataFieldCount_) computeCalc(row.values);
  return row.values[index];
}

void ClientDataSet::computeCalc(std::vector<Value>& values) {
  if (!hasCalcFields()) return;
  if (values.size() < fields_.size()) values.resize(fields_.size());
  // Lookups are filled first, so the handler can build on them. Calculated fields start null, so
  // one that the handler leaves out does not keep an old result.
  for (std::size_t i = dataFieldCount_; i < fields_.size(); ++i) {
    const Field* f = fields_[i];
    values[i] = f->kind_ == FieldKind::Lookup ? lookupFieldValue(*f, values) : Value();
  }
  if (!OnCalcFields) return;
  // Saved and put back because calculations can nest: the handler may read something that has
  // another row calculated.
  const std::vector<Value>* prevRead = readOverride_;
  std::vector<Value>* prevCalc = calcTarget_;
  readOverride_ = &values;
  calcTarget_ = &values;
  try {
    OnCalcFields(*this);
  } catch (...) {
    readOverride_ = prevRead;
    calcTarget_ = prevCalc;
    throw;
  }
  readOverride_ = prevRead;
  calcTarget_ = prevCalc;
}

void ClientDataSet::computeCalcAfterChange(std::vector<Value>& values, const Field& changed) {
  if (OnCalcFields) {
    computeCalc(values);
    return;
  }
  // Without OnCalcFields only the lookups read the row: a lookup whose key fields cannot name the
  // changed field keeps its value (the test by text may recompute one needlessly, never skips one).
  if (values.size() < fields_.size()) values.resize(fields_.size());
  for (std::size_t i = dataFieldCount_; i < fields_.size(); ++i) {
    const Field* f = fields_[i];
    if (f->kind_ != FieldKind::Lookup) {
      values[i] = Value();
      continue;
    }
    if (f->lookupKeyFields_.contains(changed.FieldName(), Qt::CaseInsensitive)) values[i] = lookupFieldValue(*f, values);
  }
}

Value ClientDataSet::lookupFieldValue(const Field& f, const std::vector<Value>& values) {
  ClientDataSet* other = f.lookupDataSet_;
  if (!other || !other->Active()) return Value();
  std::vector<Value> keys;
  for (const QString& name : splitNames(f.lookupKeyFields_)) {
    Field* k = FindField(name);
    if (!k || k->index_ < 0) return Value();
    const Value& v = values[k->index_];
    // A key with an empty part refers to nothing, so no search is made.
    if (v.isNull()) return Value();
    keys.push_back(v);
  }
  return other->Lookup(f.lookupLookupKeys_, keys, f.lookupResultField_);
}

const ClientDataSet::Row* ClientDataSet::findByKey(const std::vector<int>& keyFields, const std::vector<Value>& keys) {
  // One cache for each combination of key fields, named by their indexes, as in "0;3;".
  QString spec;
  for (int i : keyFields) spec += QString::number(i) + QLatin1Char(';');
  LookupCache& cache = lookupCaches_[spec];
  // Built again from the visible rows when generation_ has moved on. Code that changes rows or the
  // view must therefore raise generation_, or this map would keep pointers to rows that are gone
  // or values that are old.
  if (cache.generation != generation_) {
    cache.rows.clear();
    cache.rows.reserve(view_.size());
    std::vector<const Value*> vals(keyFields.size());
    for (Row* r : view_) {
      for (std::size_t k = 0; k < keyFields.size(); ++k) vals[k] = &rowValue(*r, keyFields[k]);
      cache.rows.emplace(keyText(vals), r);
    }
    cache.generation = generation_;
  }
  std::vector<const Value*> wanted;
  for (const Value& v : keys) wanted.push_back(&v);
  auto it = cache.rows.find(keyText(wanted));
  return it == cache.rows.end() ? nullptr : it->second;
}

Value ClientDataSet::Lookup(const QString& keyFields, const std::vector<Value>& keyValues, const QString& resultField) {
  if (!Active()) return Value();
  const std::vector<int> idx = resolveFields(keyFields);
  const Field& result = FieldByName(resultField);
  std::vector<Value> keys;
  if (!searchValues(idx, keyValues, keys)) return Value();
  const Row* row = findByKey(idx, keys);
  if (!row && !allRead_) {  // not among the rows read: the rest decides
    // Reading rows raises generation_, so the second search builds its cache anew and sees them.
    readRows(-1, true, true);
    row = findByKey(idx, keys);
  }
  if (!row) return Value();
  return rowValue(const_cast<Row&>(*row), result.index_);
}

// ---------------------------------------------------------------------------------------------
// the cursor

void ClientDataSet::afterMove() {
  // Calculated fields are ready before the controls draw, and the details stand on the new row
  // before AfterScroll runs.
  if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
  notify(DataEvent::Scrolled, nullptr, DisplayCurrentRow());
  syncDetails();
  fire(AfterScroll);
}

// A successful move to a visible row: both flags clear.
void ClientDataSet::moveTo(int index) {
  // Fired while the cursor is still on the old row, so the handler sees the row that is being
  // left.
  fire(BeforeScroll);
  cur_ = index;
  bof_ = eof_ = false;
  afterMove();
}

// The values searched for, read as the types of their fields; false when one cannot be (it then
// matches no row).
bool ClientDataSet::searchValues(const std::vector<int>& fields, const std::vector<Value>& values,
                                 std::vector<Value>& out) const {
  // A different number of values is a mistake in the call and throws, whereas a value that does
  // not fit its field merely finds nothing.
  if (fields.size() != values.size()) fail(QStringLiteral("Número de valores diferente do número de campos"));
  out.clear();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const Field* f = fields_[fields[k]];
    try {
      out.push_back(ConvertForType(values[k], f->type_, f->scale_));
    } catch (const ValueError&) {
      return false;
    }
  }
  return true;
}

void ClientDataSet::First() {
  checkBrowseMode();
  fire(BeforeScroll);
  cur_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  afterMove();
}

void ClientDataSet::Last() {
  checkBrowseMode();
  // The last row is known only when the rest has been read. In an empty view the position becomes
  // -1.
  readAll();
  fire(BeforeScroll);
  cur_ = int(view_.size()) - 1;
  eof_ = true;
  bof_ = view_.empty();
  afterMove();
}

int ClientDataSet::MoveBy(int distance) {
  checkBrowseMode();
  if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  // Row index cur_ + distance needs one row more than its number: from 7, a move of 5 ends at 12
  // and needs 13 rows.
  if (distance > 0 && !allRead_) ensureView(std::size_t(std::max(cur_, 0)) + std::size_t(distance) + 1);
  fire(BeforeScroll);
  bof_ = eof_ = false;
  int moved = 0;
  if (view_.empty()) {
    bof_ = eof_ = true;
  } else if (distance > 0) {
    // With ten rows and the cursor at 7 there is room for 2. A move of 5 gives 2 and sets the end
    // flag; a move of 2 reaches the last row with the flag still clear, and it takes the next step
    // to set it. Loops that run until the end rely on this to handle the last row.
    const int room = int(view_.size()) - 1 - cur_;
    moved = std::min(distance, room);
    if (distance > room) eof_ = true;
  } else {
    const int room = cur_;
    moved = std::max(distance, -room);
    if (-distance > room) bof_ = true;
  }
  cur_ += moved;
  afterMove();
  return moved;
}

int ClientDataSet::RecNo() const {
  // Counts from 1. A row being inserted has the number it would take, and 0 means no row.
  if (state_ == DataSetState::Insert) return insertPos_ + 1;
  return cur_ + 1;
}

void ClientDataSet::SetRecNo(int recNo) {
  checkBrowseMode();
  if (recNo > 0) ensureView(std::size_t(recNo));
  if (view_.empty()) return;
  // Too small a number means the first row, too large the last one that exists.
  const int target = std::clamp(recNo, 1, int(view_.size())) - 1;
  if (target == cur_) return;
  moveTo(target);
}

bool ClientDataSet::Locate(const QString& fields, const std::vector<Value>& values, unsigned options) {
  checkBrowseMode();
  const std::vector<int> idx = resolveFields(fields);
  const bool ci = options & loCaseInsensitive;
  const bool partial = options & loPartialKey;
  std::vector<Value> wanted;
  // A value that cannot be read as the field's type matches no row, and the cursor stays where it
  // is, as after any search without a result.
  if (!searchValues(idx, values, wanted)) return false;
  const int found = findInView([&](Row& row) {
    bool match = true;
    for (std::size_t k = 0; k < idx.size() && match; ++k) {
      const Value& v = rowValue(row, idx[k]);
      const Value& w = wanted[k];
      // A null looks for a null, and a null in the row matches nothing else, not even as the start
      // of a text.
      if (w.isNull()) {
        match = v.isNull();
      } else if (v.isNull()) {
        match = false;
      } else if (partial && v.kind() == Value::Kind::Text && w.kind() == Value::Kind::Text) {
        // a search typed by the user: letter case and accents aside, as the database searches
        match = ci ? StartsWithForSearch(*v.get<QString>(), *w.get<QString>())
                   : v.get<QString>()->startsWith(*w.get<QString>(), Qt::CaseSensitive);
      } else {
        match = CompareValues(v, w, ci) == 0;
      }
    }
    return match;
  }, true);
  if (found < 0) return false;
  moveTo(found);
  return true;
}

// The row's own number and not its position, so it survives sorting, filtering and deleting other
// rows. Rows read again get new numbers, which makes bookmarks taken before a Refresh useless.
ClientDataSet::Bookmark ClientDataSet::GetBookmark() const { return cur_ >= 0 ? view_[cur_]->id : 0; }

bool ClientDataSet::BookmarkValid(Bookmark bookmark) const {
  if (bookmark == 0) return false;
  for (const Row* r : view_)
    if (r->id == bookmark) return true;
  return false;
}

bool ClientDataSet::GotoBookmark(Bookmark bookmark) {
  checkBrowseMode();
  // Searches the visible rows read so far; a bookmark of a hidden row is not found.
  for (std::size_t r = 0; r < view_.size(); ++r) {
    if (view_[r]->id != bookmark) continue;
    moveTo(int(r));
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// editing

void ClientDataSet::Insert() { beginInsert(false); }

void ClientDataSet::Append() { beginInsert(true); }

// A new row, before the current one or at the end, filled with its defaults by OnNewRecord.
void ClientDataSet::beginInsert(bool atEnd) {
  checkBrowseMode();
  if (atEnd) readAll();  // the end of the rows
  fire(BeforeInsert);
  fire(BeforeScroll);
  // The place in the view where the new row is shown and later stored: behind the last one, or
  // where the current one stands.
  insertPos_ = atEnd ? int(view_.size()) : std::max(cur_, 0);
  editBuf_.assign(fields_.size(), Value());
  // Set before OnNewRecord, whose handler assigns fields and needs the insert state for it.
  state_ = DataSetState::Insert;
  try {
    fire(OnNewRecord);
  } catch (...) {
    state_ = DataSetState::Browse;
    editBuf_.clear();
    insertPos_ = -1;
    throw;
  }
  // Defaults do not count as input: leaving the new row untouched cancels it instead of storing
  // it.
  modified_ = false;
  bof_ = eof_ = false;
  if (hasCalcFields()) computeCalc(editBuf_);
  endRowChange(AfterInsert);
}

// The end of an insert or delete: controls see the new state and rows, then the After handler,
// the details and AfterScroll run (the current row is another one now).
void ClientDataSet::endRowChange(const Handler& after) {
  notify(DataEvent::StateChanged);
  notify(DataEvent::DataChanged);
  fire(after);
  notify(DataEvent::Scrolled, nullptr, DisplayCurrentRow());
  syncDetails();
  fire(AfterScroll);
}

void ClientDataSet::Edit() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  // With no row to edit, a new one is started.
  if (view_.empty()) {
    Insert();
    return;
  }
  fire(BeforeEdit);
  // The edit works on a copy, so Cancel has nothing to restore and the row keeps its old values
  // until Post.
  editBuf_ = view_[cur_]->values;
  if (editBuf_.size() < fields_.size()) editBuf_.resize(fields_.size());
  state_ = DataSetState::Edit;
  modified_ = false;
  notify(DataEvent::StateChanged);
  fire(AfterEdit);
}

std::size_t ClientDataSet::naturalIndex(const Row* row) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == row) return i;
  return rows_.size();
}

// Puts a row that was just posted into the visible rows: at its place in the order, or at the
// preferred position when unsorted; a row the filter hides is left out.
void ClientDataSet::placeInView(Row* row, int preferred) {
  // The row stays in rows_ but is not shown, and the cursor goes to the row now at its place, or
  // to the last one.
  if (filtered_ && !filter_.IsEmpty() && !passesFilter(*row)) {
    cur_ = view_.empty() ? -1 : std::clamp(preferred, 0, int(view_.size()) - 1);
    return;
  }
  std::size_t pos;
  if (!sort_.empty()) {
    // Behind rows that compare equal, so a row just posted does not jump in front of its peers.
    pos = std::upper_bound(view_.begin(), view_.end(), row, [this](const Row* a, const Row* b) { return rowLess(a, b); }) -
          view_.begin();
  } else {
    pos = std::size_t(std::clamp(preferred, 0, int(view_.size())));
  }
  view_.insert(view_.begin() + pos, row);
  cur_ = int(pos);
}

void ClientDataSet::Post() {
  checkActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  fire(BeforePost);
  // Checked on the buffer before anything moves, so an error leaves the edit open for correction.
  // BeforePost ran first and may still have filled the field.
  for (int i = 0; i < dataFieldCount_; ++i)
    if (fields_[i]->required_ && editBuf_[i].isNull())
      fail(QStringLiteral("Campo '%1' deve ter um valor").arg(fields_[i]->DisplayLabel()));
  bool inPlace = false;  // an edited row that kept its place: only that row is shown again
  if (state_ == DataSetState::Edit) {
    Row* r = view_[cur_];
    // The original is saved on the first change only. Later edits keep it, as it is what the
    // database is compared with, and they keep their place in the order of changes too.
    if (r->status == UpdateStatus::Unmodified) {
      r->original = std::make_unique<std::vector<Value>>(r->values);
      r->status = UpdateStatus::Modified;
      r->seq = nextSeq_++;
    }
    touchSent(*r);
    r->values = std::move(editBuf_);
    editBuf_.clear();
    state_ = DataSetState::Browse;
    const int at = cur_;
    // Taken out and placed again, because the new values may belong elsewhere in the order or no
    // longer pass the filter.
    view_.erase(view_.begin() + at);
    placeInView(r, at);
    // If the row is still where it was, the controls redraw that row alone.
    inPlace = cur_ == at && cur_ < int(view_.size()) && view_[cur_] == r;
  } else {
    auto row = std::make_unique<Row>();
    row->values = std::move(editBuf_);
    editBuf_.clear();
    row->status = UpdateStatus::Inserted;
    row->id = nextId_++;
    row->seq = nextSeq_++;
    Row* r = row.get();
    // Stored before the row it was inserted in front of, so that a view rebuilt in the natural
    // order shows it in the same place. Without such a row it goes to the end.
    if (insertPos_ >= 0 && insertPos_ < int(view_.size()))
      rows_.insert(rows_.begin() + naturalIndex(view_[insertPos_]), std::move(row));
    else
      rows_.push_back(std::move(row));
    state_ = DataSetState::Browse;
    placeInView(r, insertPos_);
  }
  modified_ = false;
  insertPos_ = -1;
  bof_ = eof_ = view_.empty();
  ++generation_;
  if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
  notify(DataEvent::StateChanged);
  if (inPlace) notify(DataEvent::RowChanged, nullptr, cur_);
  else notify(DataEvent::DataChanged);
  fire(AfterPost);
  syncDetails();
}

void ClientDataSet::Cancel() {
  checkActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  fire(BeforeCancel);
  const bool wasInsert = state_ == DataSetState::Insert;
  state_ = DataSetState::Browse;
  editBuf_.clear();
  modified_ = false;
  insertPos_ = -1;
  // An insert had cleared the flags; after an edit they still describe the current row.
  if (wasInsert) bof_ = eof_ = view_.empty();
  if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
  notify(DataEvent::StateChanged);
  if (wasInsert) notify(DataEvent::DataChanged);
  else notify(DataEvent::RowChanged, nullptr, cur_);
  fire(AfterCancel);
  if (wasInsert) {
    notify(DataEvent::Scrolled, nullptr, DisplayCurrentRow());
    syncDetails();
    fire(AfterScroll);
  }
}

void ClientDataSet::Delete() {
  checkActive();
  // A row being typed has not been stored anywhere, so dropping the buffer is all there is to do.
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (view_.empty()) fail(QStringLiteral("Não é possível realizar esta operação em um conjunto de dados vazio"));
  fire(BeforeDelete);
  fire(BeforeScroll);
  state_ = DataSetState::Browse;
  editBuf_.clear();
  modified_ = false;
  Row* r = view_[cur_];
  view_.erase(view_.begin() + cur_);
  if (r->status == UpdateStatus::Inserted) {
    // never stored: nothing to log (unless an open unit holds it)
    const std::size_t at = naturalIndex(r);
    // The row leaves rows_ but is held here, since keepIfSent decides whether it is freed or kept
    // for the open unit.
    std::unique_ptr<Row> gone = std::move(rows_[at]);
    rows_.erase(rows_.begin() + at);
    keepIfSent(std::move(gone));
  } else {
    // A row changed earlier keeps its number, so its delete is sent at the place of its first
    // change. Its original stays as well, for finding the row in the database.
    if (r->status == UpdateStatus::Unmodified) r->seq = nextSeq_++;
    r->status = UpdateStatus::Deleted;
    touchSent(*r);
  }
  // Asks for one row more than the current index, so that the cursor has a row to stand on while
  // the result still has any. Past the end it steps back to the new last row.
  ensureView(std::size_t(cur_) + 1, false);  // the next row takes its place
  cur_ = view_.empty() ? -1 : std::min(cur_, int(view_.size()) - 1);
  bof_ = eof_ = view_.empty();
  ++generation_;
  if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
  endRowChange(AfterDelete);
}

// ---------------------------------------------------------------------------------------------
// order and filter

void ClientDataSet::compileSort() {
  // Collected apart and taken over at the end, so an invalid text leaves the order in force
  // untouched. The list reads like "NOME DESC; CODIGO", and ASC may be written out.
  std::vector<SortKey> keys;
  for (const QString& part : splitNames(indexFieldNames_)) {
    const QStringList words = part.simplified().split(QLatin1Char(' '));
    bool desc = false;
    if (words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) desc = true;
    else if (words.size() != 1 && !(words.size() == 2 && words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0))
      fail(QStringLiteral("Ordem inválida: '%1'").arg(part));
    const Field& f = FieldByName(words[0]);
    if (f.kind_ != FieldKind::Data)
      fail(QStringLiteral("Não é possível ordenar pelo campo calculado '%1'").arg(f.name_));
    keys.push_back({f.index_, desc});
  }
  sort_ = std::move(keys);
}

// The first key that differs decides. Rows equal in all keys are not less than each other, as the
// sort algorithms require.
bool ClientDataSet::rowLess(const Row* a, const Row* b) const {
  for (const SortKey& k : sort_) {
    const int c = CompareValues(a->values[k.field], b->values[k.field]);
    if (c != 0) return k.descending ? c > 0 : c < 0;
  }
  return false;
}

bool ClientDataSet::passesFilter(Row& row) {
  return filter_.Matches([this, &row](int i) -> const Value& { return rowValue(row, i); });
}

void ClientDataSet::rebuildView(Row* keep) {
  view_.clear();
  view_.reserve(rows_.size());
  const bool useFilter = filtered_ && !filter_.IsEmpty();
  // Deleted rows stay in rows_ for the change log but are not shown.
  for (auto& r : rows_)
    if (r->status != UpdateStatus::Deleted && (!useFilter || passesFilter(*r))) view_.push_back(r.get());
  if (!sort_.empty())
    std::stable_sort(view_.begin(), view_.end(), [this](const Row* a, const Row* b) { return rowLess(a, b); });
  cur_ = -1;
  // Looks for the row that was current, which may have moved or been hidden; then the first row
  // becomes current.
  if (keep) {
    auto it = std::find(view_.begin(), view_.end(), keep);
    if (it != view_.end()) cur_ = int(it - view_.begin());
  }
  if (cur_ < 0 && !view_.empty()) cur_ = 0;
}

void ClientDataSet::SetIndexFieldNames(const QString& fields) {
  if (!Active()) {
    indexFieldNames_ = fields;
    return;
  }
  checkBrowseMode();
  const QString oldText = indexFieldNames_;
  indexFieldNames_ = fields;
  try {
    compileSort();
  } catch (...) {
    indexFieldNames_ = oldText;
    throw;
  }
  // Sorting in memory needs the remaining rows. They go into rows_ without being shown, and the
  // view is then rebuilt once around the current row.
  if (!sort_.empty()) readRows(-1, false, false);
  rebuildView(cur_ >= 0 ? view_[cur_] : nullptr);
  ++generation_;
  notify(DataEvent::DataChanged);
  notify(DataEvent::Scrolled, nullptr, DisplayCurrentRow());
}

void ClientDataSet::compileFilter() {
  filter_ = FilterExpression::Compile(
      filterText_,
      [this](const QString& name) {
        FilterExpression::FieldRef ref;
        const Field* f = FindField(name);
        if (f && f->index_ >= 0) {
          ref.index = f->index_;
          ref.type = f->type_;
          ref.scale = f->scale_;
        }
        return ref;
      },
      filterCaseInsensitive_);
}

// The visible rows chosen again (a new filter): the cursor goes to the first of them.
void ClientDataSet::showFromFirst() {
  fire(BeforeScroll);
  rebuildView(nullptr);
  if (filtered_ && !filter_.IsEmpty()) ensureView(std::size_t(packetSize()), false);
  if (cur_ < 0 && !view_.empty()) cur_ = 0;
  bof_ = true;
  eof_ = view_.empty();
  ++generation_;
  notify(DataEvent::DataChanged);
  afterMove();
}

void ClientDataSet::SetFilter(const QString& filter) {
  // Stored without compiling while no filter is in force: the text is checked when it is switched
  // on.
  if (!Active() || !filtered_) {
    filterText_ = filter;
    return;
  }
  checkBrowseMode();
  const QString old = filterText_;
  filterText_ = filter;
  try {
    compileFilter();
  } catch (...) {
    filterText_ = old;
    throw;
  }
  showFromFirst();
}

void ClientDataSet::SetFiltered(bool filtered) {
  if (filtered == filtered_) return;
  if (!Active()) {
    filtered_ = filtered;
    return;
  }
  checkBrowseMode();
  // Compiled before the flag changes, so an invalid expression leaves the dataset unfiltered, with
  // its rows as they were.
  if (filtered) compileFilter();
  filtered_ = filtered;
  if (!filtered) filter_ = FilterExpression();
  showFromFirst();
}

void ClientDataSet::SetFilterCaseInsensitive(bool caseInsensitive) {
  if (caseInsensitive == filterCaseInsensitive_) return;
  filterCaseInsensitive_ = caseInsensitive;
  if (Active() && filtered_) {
    // Lowered by hand so that SetFiltered does not return at once and compiles the expression with
    // the new setting.
    filtered_ = false;
    SetFiltered(true);
  }
}

// ---------------------------------------------------------------------------------------------
// change log

// The row as last read or applied: no longer in the change log.
void ClientDataSet::acceptRow(Row& row) {
  row.status = UpdateStatus::Unmodified;
  row.original.reset();
  row.seq = 0;
}

// The row's values back as last read or applied, out of the change log.
void ClientDataSet::restoreRow(Row& row) {
  // A row without a saved original was not edited, only deleted perhaps, and its values are
  // already the old ones.
  if (row.original) row.values = std::move(*row.original);
  acceptRow(row);
}

// Takes out the rows of one status and may free them. The caller must make sure that view_ no
// longer points to them: deleted rows are not in it, and for inserted ones CancelUpdates clears it
// first.
void ClientDataSet::dropRows(UpdateStatus status) {
  std::vector<std::unique_ptr<Row>> kept;
  kept.reserve(rows_.size());
  for (std::unique_ptr<Row>& r : rows_) {
    if (r->status != status) kept.push_back(std::move(r));
    else keepIfSent(std::move(r));
  }
  rows_ = std::move(kept);
}

// A row taken out of the dataset: gone, unless an apply sent it in the open unit, which then holds
// it: it is kept aside so another apply in the unit can delete it, or the unit's commit can log
// its delete.
void ClientDataSet::keepIfSent(std::unique_ptr<Row> row) {
  if (!row->sent || !row->sent->exists) return;
  touchSent(*row);
  sentGone_.push_back(std::move(row));
}

// A row changed after an apply sent it in the open unit: another apply there sends the change.
void ClientDataSet::touchSent(Row& row) {
  // A number above the earlier ones marks the row as changed since it was sent; 0 means that the
  // unit holds exactly what the row shows. pendingChanges relies on this difference.
  if (row.sent) row.sent->seq = nextSeq_++;
}

bool ClientDataSet::sameData(const std::vector<Value>& a, const std::vector<Value>& b) const {
  // Computed fields are left out, since they are not stored and may be out of date.
  const std::size_t n = std::min({std::size_t(dataFieldCount_), a.size(), b.size()});
  return std::equal(a.begin(), a.begin() + std::ptrdiff_t(n), b.begin(), sameValue);
}

// The rows no longer wait for a unit: they were read again, merged in memory or emptied.
void ClientDataSet::forgetUnit() {
  unitHook_.reset();
  sentGone_.clear();
  for (auto& r : rows_) r->sent.reset();
}

// The unit stored what was sent: for those rows it is now the row as last applied, and what
// changed in them since stays in the change log against it.
void ClientDataSet::unitCommitted() {
  std::vector<std::unique_ptr<Row>> kept;
  kept.reserve(rows_.size() + sentGone_.size());
  for (std::unique_ptr<Row>& up : rows_) {
    Row& r = *up;
    if (r.sent) {
      const std::unique_ptr<Sent> s = std::move(r.sent);
      if (s->exists) rememberStored(s->values);
      const bool wanted = r.status != UpdateStatus::Deleted;
      // The number of the later change if there was one, else the one the row already had.
      const std::uint64_t seq = s->seq ? s->seq : r.seq;
      if (!s->exists && !wanted) continue;  // its delete is stored (a deleted row is not shown)
      if (!s->exists) {
        r.status = UpdateStatus::Inserted;  // deleted by the unit, brought back since
        r.original.reset();
        r.seq = seq;
      } else if (!wanted || !sameData(r.values, s->values)) {
        // The row was changed or deleted again after it was sent. What was sent becomes its
        // original, so the next apply compares with what the database now holds.
        r.status = wanted ? UpdateStatus::Modified : UpdateStatus::Deleted;
        r.original = std::make_unique<std::vector<Value>>(std::move(s->values));
        r.seq = seq;
      } else {
        acceptRow(r);
      }
    }
    kept.push_back(std::move(up));
  }
  // Rows that left the dataset after they were sent come back as deleted ones. They do not show,
  // but the next apply finds them in the log.
  for (std::unique_ptr<Row>& up : sentGone_) {
    if (!up->sent->exists) continue;
    // stored by the unit, taken out of the dataset since: its delete is still to be sent
    up->values = up->sent->values;
    up->original = std::make_unique<std::vector<Value>>(std::move(up->sent->values));
    up->status = UpdateStatus::Deleted;
    up->seq = up->sent->seq;
    up->sent.reset();
    kept.push_back(std::move(up));
  }
  sentGone_.clear();
  // The row objects keep their addresses when their owners move to the new list, so the pointers
  // in view_ stay good. Those left out were deleted and not in view_.
  rows_ = std::move(kept);
  unitHook_.reset();
  ++generation_;
}

// The unit was undone: nothing sent in it is stored, so the change log is what it was before the
// apply (with what changed since). Keys and defaults the database had filled in are empty again.
void ClientDataSet::unitRolledBack() {
  bool shown = false;
  Row* editing = state_ == DataSetState::Edit && cur_ >= 0 ? view_[cur_] : nullptr;
  for (std::unique_ptr<Row>& r : rows_) {
    if (!r->sent) continue;
    // A value the database had filled in is cleared only while it is unchanged: what the user
    // typed over it stays. An edit in progress has its own copy, which gets the same treatment.
    for (const auto& [field, value] : r->sent->keys) {
      if (std::size_t(field) < r->values.size() && sameValue(r->values[field], value)) {
        r->values[field] = Value();
        shown = true;
      }
      if (r.get() == editing && std::size_t(field) < editBuf_.size() && sameValue(editBuf_[field], value))
        editBuf_[field] = Value();
    }
    // Sending inside a unit leaves status and original alone, so dropping this record is all it
    // takes to make the change log complete again.
    r->sent.reset();
  }
  sentGone_.clear();
  unitHook_.reset();
  ++generation_;
  if (shown) {
    if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
    notify(DataEvent::DataChanged);
  }
}

// After rows came back or went: flags, calculated fields, controls and details follow.
void ClientDataSet::rowsChanged() {
  // If the last visible row went, the rest of the result may still hold one.
  if (view_.empty() && ensureView(1, false)) cur_ = 0;
  bof_ = eof_ = view_.empty();
  ++generation_;
  if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
  notify(DataEvent::DataChanged);
  notify(DataEvent::Scrolled, nullptr, DisplayCurrentRow());
  syncDetails();
}

int ClientDataSet::ChangeCount() const {
  int n = 0;
  for (const auto& r : rows_)
    if (r->status != UpdateStatus::Unmodified) ++n;
  return n;
}

UpdateStatus ClientDataSet::RecordUpdateStatus() const {
  if (state_ == DataSetState::Insert) return UpdateStatus::Inserted;
  return cur_ >= 0 ? view_[cur_]->status : UpdateStatus::Unmodified;
}

void ClientDataSet::CancelUpdates() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
  Row* current = cur_ >= 0 ? view_[cur_] : nullptr;
  // A new row is about to be freed, so it cannot be the one to return to.
  if (current && current->status == UpdateStatus::Inserted) current = nullptr;
  // Emptied before the inserted rows are freed and rebuilt after the others have their old values.
  view_.clear();
  dropRows(UpdateStatus::Inserted);
  for (auto& r : rows_)
    if (r->status != UpdateStatus::Unmodified) {
      restoreRow(*r);
      // The unit may hold a version that was just given up. The row is marked so that another
      // apply sends the old values again.
      touchSent(*r);
    }
  rebuildView(current);
  rowsChanged();
}

void ClientDataSet::RevertRecord() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
  if (cur_ < 0) return;
  Row* r = view_[cur_];
  if (r->status == UpdateStatus::Unmodified) return;
  if (r->status == UpdateStatus::Inserted) {
    view_.erase(view_.begin() + cur_);
    const std::size_t at = naturalIndex(r);
    std::unique_ptr<Row> gone = std::move(rows_[at]);
    rows_.erase(rows_.begin() + at);
    keepIfSent(std::move(gone));
    cur_ = view_.empty() ? -1 : std::min(cur_, int(view_.size()) - 1);
  } else {
    restoreRow(*r);
    touchSent(*r);
    // The restored values may belong elsewhere in the order, so the row is placed anew.
    view_.erase(view_.begin() + cur_);
    const int at = cur_;
    placeInView(r, at);
  }
  rowsChanged();
}

// Accepts the changes in memory without sending them: deleted rows go, and the rest count as read.
// What an open unit holds is no longer followed.
void ClientDataSet::MergeChangeLog() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Post();
  forgetUnit();
  dropRows(UpdateStatus::Deleted);
  for (auto& r : rows_) acceptRow(*r);
}

// Empties the memory, not the table: the rows are not logged as deleted, so a later apply has
// nothing to send for them.
void ClientDataSet::EmptyDataSet() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
  closeCursor();
  rows_.clear();
  forgetUnit();
  view_.clear();
  cur_ = -1;
  bof_ = eof_ = true;
  ++generation_;
  notify(DataEvent::DataChanged);
  afterMove();
}

namespace {

// The columns of each table that need a collation of their own to compare exactly
// (ExactCollations), read once per attachment and table: the changed-row check of every dataset
// on that attachment uses them.
struct ExactCollationsRead {
  // A weak reference, so the cache does not keep a closed attachment alive.
  std::weak_ptr<detail::Attachment> attachment;
  QString table;
  std::map<QString, QString> columns;
};

QString ExactCollationOf(Connection& conn, const QString& table, const QString& column) {
  static std::mutex guard;
  static std::vector<ExactCollationsRead> read;
  const std::shared_ptr<detail::Attachment>& att = conn.attachment();
  const QString t = table.toUpper();
  // The list is shared by datasets on any thread. The lock is held while the collations are read,
  // so two threads do not read the same table twice.
  std::lock_guard<std::mutex> lock(guard);
  read.erase(std::remove_if(read.begin(), read.end(), [](const ExactCollationsRead& r) { return r.attachment.expired(); }),
             read.end());
  auto it = std::find_if(read.begin(), read.end(), [&](const ExactCollationsRead& r) {
    // Compares the living attachment and not an address kept from before, so a new one that
    // happens to take the place of an old one is not mistaken for it.
    return r.table == t && r.attachment.lock() == att;
  });
  if (it == read.end()) it = read.insert(read.end(), {att, t, ExactCollations(conn, t)});
  const auto c = it->columns.find(column.toUpper());
  return c == it->columns.end() ? QString() : c->second;
}

}  // namespace

ClientDataSet::ApplyTarget ClientDataSet::resolveApplyTarget() {
  ApplyTarget t;
  t.table = updateTable_;
  // Without a table set by the program, the first column that comes from one decides.
  if (t.table.isEmpty())
    for (int i = 0; i < dataFieldCount_ && t.table.isEmpty(); ++i) t.table = fields_[i]->baseTable_;
  if (t.table.isEmpty()) fail(QStringLiteral("Não há tabela onde gravar as alterações"));
  const bool fromQuery = columns_ != nullptr;
  for (int i = 0; i < dataFieldCount_; ++i) {
    const Field* f = fields_[i];
    if (!fromQuery) {
      t.columnFields.push_back(i);
      // In a query over several tables, columns of the others are shown but not written.
      t.columns.push_back(f->name_);
    } else if (f->baseTable_.compare(t.table, Qt::CaseInsensitive) == 0 && !f->baseColumn_.isEmpty()) {
      t.columnFields.push_back(i);
      t.columns.push_back(f->baseColumn_);
    }
  }
  auto columnOf = [&t](int field) -> QString {
    for (std::size_t k = 0; k < t.columnFields.size(); ++k)
      if (t.columnFields[k] == field) return t.columns[k];
    return QString();
  };
  if (!keyFields_.isEmpty()) {
    for (const QString& name : splitNames(keyFields_)) {
      const Field& f = FieldByName(name);
      const QString col = columnOf(f.index_);
      if (col.isEmpty()) fail(QStringLiteral("O campo chave '%1' não é uma coluna de %2").arg(name, t.table));
      t.keyFields.push_back(f.index_);
      t.keyColumns.push_back(col);
    }
  } else {
    // The primary key is asked of the database once and kept while the table stays the same.
    // Refresh uses the same copy to find its row.
    if (primaryKeyTable_.compare(t.table, Qt::CaseInsensitive) != 0) {
      primaryKeyCache_ = PrimaryKeyColumns(*conn_, t.table);
      primaryKeyTable_ = t.table;
    }
    for (const QString& col : primaryKeyCache_) {
      int field = -1;
      for (std::size_t k = 0; k < t.columns.size() && field < 0; ++k)
        if (t.columns[k].compare(col, Qt::CaseInsensitive) == 0) field = t.columnFields[k];
      if (field < 0) {
        t.keyFields.clear();
        t.keyColumns.clear();
        break;  // the key is not among the fields: only inserts can be sent
      }
      t.keyFields.push_back(field);
      t.keyColumns.push_back(col);
    }
  }
  // Marks the columns whose old value must still match when a row is changed or deleted. Blobs are
  // left out, and key columns are too, because the condition already contains them.
  t.compared.assign(t.columns.size(), true);
  for (std::size_t k = 0; k < t.columnFields.size(); ++k) {
    const SqlType type = fields_[t.columnFields[k]]->type_;
    if (type == SqlType::Blob || type == SqlType::TextBlob) t.compared[k] = false;
    for (const QString& key : t.keyColumns)
      if (key.compare(t.columns[k], Qt::CaseInsensitive) == 0) t.compared[k] = false;
  }

  // Table, columns and key in one text, by which shapeStatement sees that its statements were made
  // for another target.
  t.signature = t.table.toStdString();
  for (const QString& c : t.columns) t.signature += '|' + c.toStdString();
  t.signature += '#';
  for (const QString& c : t.keyColumns) t.signature += '|' + c.toStdString();
  return t;
}

// The statement for one shape of change: the kind, and which columns take a value (or which key
// columns are NULL). Rows of the same shape share it, so the SQL is built and prepared once.
Statement& ClientDataSet::shapeStatement(const ApplyTarget& t, const std::string& shape,
                                         const std::function<std::string()>& buildSql) {
  // Column positions in a shape have a meaning for one target only, so a new target clears the
  // map.
  if (t.signature != shapeTarget_) {
    shapeStatements_.clear();
    shapeTarget_ = t.signature;
  }
  auto it = shapeStatements_.find(shape);
  if (it == shapeStatements_.end()) it = shapeStatements_.emplace(shape, conn_->prepare(buildSql())).first;
  return it->second;
}

void ClientDataSet::applyRow(Row& row, UpdateStatus kind, const ApplyTarget& t,
                             std::vector<std::pair<int, Value>>& returned) {
  const std::size_t nColumns = t.columnFields.size();
  std::string shape;
  shape.reserve(nColumns + t.keyFields.size() + 1);
  if (kind == UpdateStatus::Inserted) {
    // A column left NULL is left to its default (or the table's trigger) and read back, as is a key
    // left NULL, which the database fills: the row then holds what was stored, so a later change
    // of it finds it by its values.
    shape += 'I';
    // One mark per column for a value given and one per key field for a key to read back. With
    // columns ID, NOME and OBS, key ID, and only NOME filled, the shape is I0101: the statement
    // writes NOME and returns ID, then OBS.
    for (int f : t.columnFields) shape += row.values[f].isNull() ? '0' : '1';
    for (int f : t.keyFields) shape += row.values[f].isNull() ? '1' : '0';
    // Must list the fields in the order in which the statement below names its outputs, since they
    // are matched by position. A key is not in compared, so it is not returned twice.
    std::vector<int> backFields;  // the fields the outputs fill, in their order
    for (std::size_t k = 0; k < t.keyFields.size(); ++k)
      if (shape[1 + nColumns + k] == '1') backFields.push_back(t.keyFields[k]);
    for (std::size_t k = 0; k < nColumns; ++k)
      if (shape[1 + k] == '0' && t.compared[k]) backFields.push_back(t.columnFields[k]);
    Statement& st = shapeStatement(t, shape, [&] {
      std::vector<QString> cols, back;
      for (std::size_t k = 0; k < nColumns; ++k)
        if (shape[1 + k] == '1') cols.push_back(t.columns[k]);
      for (std::size_t k = 0; k < t.keyFields.size(); ++k)
        if (shape[1 + nColumns + k] == '1') back.push_back(t.keyColumns[k]);
      for (std::size_t k = 0; k < nColumns; ++k)
        if (shape[1 + k] == '0' && t.compared[k]) back.push_back(t.columns[k]);
      return InsertSql(t.table, cols, back);
    });
    std::size_t p = 0;
    // Nulls take no parameter: the statement has a place just for the columns marked 1.
    for (int f : t.columnFields)
      if (!row.values[f].isNull()) st.setAt(p++, row.values[f]);
    const ExecResult r = st.execute();
    for (std::size_t out = 0; out < backFields.size() && out < r.outputs.size(); ++out) {
      if (r.outputs[out].isNull()) continue;
      Value v = r.outputs[out];
      if (fields_[backFields[out]]->trimOnLoad_) trimTrailingBlanks(v);
      returned.emplace_back(backFields[out], std::move(v));
    }
    return;
  }
  if (t.keyFields.empty())
    fail(QStringLiteral("A tabela %1 não tem chave primária entre os campos: informe os campos chave").arg(t.table));
  // what the database holds: as last read or applied, or as sent in the open unit
  const std::vector<Value>& orig = row.sent ? row.sent->values : row.original ? *row.original : row.values;
  std::string keyShape;
  // A null key value is tested with a condition of its own and takes no parameter, so it changes
  // the statement and belongs to the shape.
  for (int f : t.keyFields) keyShape += orig[f].isNull() ? '1' : '0';
  auto keyIsNull = [&] {
    std::vector<bool> out;
    for (char c : keyShape) out.push_back(c == '1');
    return out;
  };
  // The row is found by its key and by the values it had when read: an update by those of the
  // columns it changes (a column someone else changed meanwhile is theirs, and stays so), a delete
  // by all of them. A row changed or removed by someone else since then is not found.
  std::vector<bool> matched(nColumns, false);
  // Times and time stamps match within the millisecond they were read as.
  auto fine = [&](std::size_t k) { return KeptFinerThanRead(fields_[t.columnFields[k]]->DataType()); };
  // Texts match exactly, also in a column whose collation folds case or accents.
  auto exactOf = [&](std::size_t k) { return ExactCollationOf(*conn_, t.table, t.columns[k]); };
  std::vector<bool> fineMatch;
  std::size_t p = 0;
  Statement* st = nullptr;
  if (kind == UpdateStatus::Modified) {
    shape += 'U';
    bool any = false;
    for (std::size_t k = 0; k < nColumns; ++k) {
      const int f = t.columnFields[k];
      // With columns ID, NOME and CIDADE and only NOME changed, the shape is U010 and the zero of
      // the key. The old NOME is part of the condition, while CIDADE is neither written nor
      // compared.
      const bool changed = !sameValue(row.values[f], orig[f]);
      shape += changed ? '1' : '0';
      matched[k] = changed && t.compared[k];
      any = any || changed;
    }
    if (!any) return;  // posted without a change
    shape += keyShape;
    st = &shapeStatement(t, shape, [&] {
      std::vector<QString> cols, match, exact;
      for (std::size_t k = 0; k < nColumns; ++k)
        if (shape[1 + k] == '1') cols.push_back(t.columns[k]);
      for (std::size_t k = 0; k < nColumns; ++k)
        if (matched[k]) match.push_back(t.columns[k]), fineMatch.push_back(fine(k)), exact.push_back(exactOf(k));
      return UpdateSql(t.table, cols, t.keyColumns, keyIsNull(), match, fineMatch, exact);
    });
    for (std::size_t k = 0; k < nColumns; ++k)
      if (shape[1 + k] == '1') st->setAt(p++, row.values[t.columnFields[k]]);
  } else if (kind == UpdateStatus::Deleted) {
    shape += 'D';
    shape += keyShape;
    matched = t.compared;
    st = &shapeStatement(t, shape, [&] {
      std::vector<QString> match, exact;
      for (std::size_t k = 0; k < nColumns; ++k)
        if (matched[k]) match.push_back(t.columns[k]), fineMatch.push_back(fine(k)), exact.push_back(exactOf(k));
      return DeleteSql(t.table, t.keyColumns, keyIsNull(), match, fineMatch, exact);
    });
  } else {
    return;
  }
  // Parameters follow their order in the statement: new values, key values, then the old values to
  // match. A time takes two places there, its own value and the next millisecond, which bound the
  // range it must fall in.
  for (int f : t.keyFields)
    if (!orig[f].isNull()) st->setAt(p++, orig[f]);
  for (std::size_t k = 0; k < nColumns; ++k) {
    if (!matched[k]) continue;
    st->setAt(p++, orig[t.columnFields[k]]);
    if (fine(k)) st->setAt(p++, NextMillisecond(orig[t.columnFields[k]]));
  }
  // No row has this key with these old values: it was changed or removed by someone else.
  // ApplyUpdates turns this into a result and not an error.
  if (st->execute().rowsAffected == 0) throw RowNotFound{};
}

// The changes an apply sends, in the order they were made: each row against what the database
// holds for it (as last read or applied, or as an apply in the open unit already sent it).
std::vector<ClientDataSet::PendingChange> ClientDataSet::pendingChanges() {
  std::vector<PendingChange> out;
  auto add = [&out](Row* r, bool wanted) {
    if (r->sent && r->sent->seq == 0) return;  // unchanged since it was sent
    // What the database holds decides the kind together with what is wanted now: stored and wanted
    // is an update, wanted alone an insert, stored alone a delete. A row both created and deleted
    // since then needs nothing.
    const bool stored = r->sent ? r->sent->exists : r->status != UpdateStatus::Inserted;
    UpdateStatus kind;
    if (stored && wanted) kind = UpdateStatus::Modified;
    else if (wanted) kind = UpdateStatus::Inserted;
    else if (stored) kind = UpdateStatus::Deleted;
    else return;
    out.push_back({r, kind, r->sent ? r->sent->seq : r->seq});
  };
  for (auto& r : rows_)
    if (r->status != UpdateStatus::Unmodified || r->sent) add(r.get(), r->status != UpdateStatus::Deleted);
  for (auto& r : sentGone_) add(r.get(), false);
  // Rows are kept in display order, while the statements must run in the order in which the
  // changes were made.
  std::sort(out.begin(), out.end(), [](const PendingChange& a, const PendingChange& b) { return a.seq < b.seq; });
  return out;
}

// The changes went into the open unit: what it holds for each row is kept aside until it ends.
// Keys and defaults the database filled in are shown at once (the rest of the document may need them).
void ClientDataSet::markSent(const std::vector<PendingChange>& changes,
                             std::vector<std::pair<Row*, std::vector<std::pair<int, Value>>>>& returned) {
  // Written into the rows first, so that the copy taken below as the stored version includes them.
  for (auto& [row, keys] : returned)
    for (auto& [field, value] : keys) row->values[field] = value;
  for (const PendingChange& c : changes) {
    if (!c.row->sent) c.row->sent = std::make_unique<Sent>();
    Sent& s = *c.row->sent;
    s.values = c.row->values;
    s.exists = c.kind != UpdateStatus::Deleted;
    s.seq = 0;
  }
  // The filled-in values are noted apart, because a rollback has to empty them again.
  for (auto& [row, keys] : returned)
    for (auto& key : keys) row->sent->keys.push_back(std::move(key));
}

ApplyResult ClientDataSet::ApplyUpdates() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Post();
  const std::vector<PendingChange> changes = pendingChanges();
  ApplyResult result;
  if (changes.empty()) return result;
  if (!conn_) fail(QStringLiteral("Conjunto de dados sem conexão com o banco de dados"));
  // Rows sent in one transaction can be judged only when it ends. Sending them in another would
  // lose track of what each of the two holds.
  if (unitHook_.active() && !unitHook_.watchesUnitOf(*conn_))
    fail(QStringLiteral("As alterações já enviadas aguardam o fim da transação em que foram gravadas"));
  checkAttachment();
  const ApplyTarget target = resolveApplyTarget();
  // While rows are still to be read, those stored here may come again from the cursor; this is the
  // key by which they are recognised.
  if (!allRead_) storedKeyFields_ = target.keyFields;
  UpdateStatus failedKind = UpdateStatus::Unmodified;
  std::vector<std::pair<Row*, std::vector<std::pair<int, Value>>>> returned;
  bool joined = false;
  try {
    TransactionScope scope(*conn_);
    joined = scope.joined();
    // In an open unit the changes are stored (or undone) with it: the log waits for its end.
    if (joined && !unitHook_.active())
      unitHook_ = scope.onUnitEnd([this] { unitCommitted(); }, [this] { unitRolledBack(); });
    for (const PendingChange& c : changes) {
      failedKind = c.kind;
      std::vector<std::pair<int, Value>> keys;
      applyRow(*c.row, c.kind, target, keys);
      if (!keys.empty()) returned.emplace_back(c.row, std::move(keys));
    }
    // From here on a failure belongs to no single row, so the result names no kind of change.
    failedKind = UpdateStatus::Unmodified;
    if (joined) markSent(changes, returned);
    scope.commit();
  } catch (const DbError& e) {
    // A lost connection is passed on, while an error of a row is returned with its codes. The
    // change log is untouched both ways, and the caller can correct the row and apply again.
    if (!isRowFailure(e)) throw;
    result.errorCount = 1;
    result.message = QString::fromStdString(e.what());
    result.sqlCode = e.sqlCode();
    result.gdsCodes = e.gdsCodes();
    result.failedChange = failedKind;
    return result;
  } catch (const RowNotFound&) {
    result.errorCount = 1;
    result.message = QStringLiteral("Registro não encontrado ou alterado por outro usuário");
    result.changedElsewhere = true;
    result.failedChange = failedKind;
    return result;
  }
  if (!joined) {
    // Stored: the change log becomes the rows as applied.
    std::vector<Row*> stored;
    // Collected before acceptRow wipes the statuses. Their keys are remembered further down, once
    // those filled in by the database are in the rows.
    if (!allRead_)
      for (auto& r : rows_)
        if (r->status == UpdateStatus::Inserted || r->status == UpdateStatus::Modified) stored.push_back(r.get());
    dropRows(UpdateStatus::Deleted);
    for (auto& r : rows_) acceptRow(*r);
    for (auto& [row, keys] : returned)
      for (auto& [field, value] : keys) row->values[field] = std::move(value);
    for (Row* r : stored) rememberStored(r->values);
  }
  ++generation_;
  // The user sees a difference only if the database filled something in.
  if (!returned.empty()) {
    if (hasCalcFields() && cur_ >= 0) computeCalc(view_[cur_]->values);
    notify(DataEvent::DataChanged);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// controls

int ClientDataSet::AddListener(Listener listener) {
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void ClientDataSet::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

// Counts, so calls can be nested and the outermost EnableControls wakes the controls. Events in
// between are not kept: one full refresh replaces them.
void ClientDataSet::DisableControls() { ++disabled_; }

void ClientDataSet::EnableControls() {
  if (disabled_ == 0) return;
  if (--disabled_ == 0 && Active()) {
    notify(DataEvent::DataChanged);
    notify(DataEvent::Scrolled, nullptr, DisplayCurrentRow());
  }
}

void ClientDataSet::notify(DataEvent event, const Field* field, int row) {
  if (disabled_ > 0 || listeners_.empty()) return;
  const DataSetNotification n{event, field, row};
  // A listener may add or remove listeners while it is called, so the loop runs over a copy.
  const auto copy = listeners_;
  for (const auto& l : copy) l.second(n);
}

int ClientDataSet::DisplayRowCount() const {
  // An exact count needs the whole result; DisplayRowsRead gives what is there so far, including
  // the row being inserted.
  readAll();
  return DisplayRowsRead();
}

int ClientDataSet::DisplayRowsRead() const { return int(view_.size()) + (state_ == DataSetState::Insert ? 1 : 0); }

int ClientDataSet::DisplayCurrentRow() const { return state_ == DataSetState::Insert ? insertPos_ : cur_; }

bool ClientDataSet::IsInsertRow(int displayRow) const {
  return state_ == DataSetState::Insert && displayRow == insertPos_;
}

const Value& ClientDataSet::DisplayValue(int displayRow, int fieldIndex) {
  if (fieldIndex < 0 || fieldIndex >= int(fields_.size())) return kNull;
  int r = displayRow;
  if (state_ == DataSetState::Insert) {
    if (r == insertPos_) return editBuf_[fieldIndex];
    if (r > insertPos_) --r;
  } else if (state_ == DataSetState::Edit && r == cur_) {
    return editBuf_[fieldIndex];
  }
  if (r < 0 || r >= int(view_.size())) return kNull;
  return rowValue(*view_[r], fieldIndex);
}

QString ClientDataSet::DisplayTextAt(int displayRow, int fieldIndex) {
  if (fieldIndex < 0 || fieldIndex >= int(fields_.size())) return QString();
  const std::vector<Value>* values = nullptr;
  int r = displayRow;
  if (state_ == DataSetState::Insert && r == insertPos_) {
    values = &editBuf_;
  } else if (state_ == DataSetState::Edit && r == cur_) {
    values = &editBuf_;
  } else {
    if (state_ == DataSetState::Insert && r > insertPos_) --r;
    if (r < 0 || r >= int(view_.size())) return QString();
    if (hasCalcFields()) computeCalc(view_[r]->values);
    values = &view_[r]->values;
  }
  const std::vector<Value>* prev = readOverride_;
  // The field formats whatever row is current, so it is pointed to this one for the call. The
  // cursor does not move and no event is fired.
  readOverride_ = values;
  QString text;
  try {
    text = fields_[fieldIndex]->DisplayText();
  } catch (...) {
    readOverride_ = prev;
    throw;
  }
  readOverride_ = prev;
  return text;
}

UpdateStatus ClientDataSet::DisplayRowStatus(int displayRow) const {
  int r = displayRow;
  if (state_ == DataSetState::Insert) {
    if (r == insertPos_) return UpdateStatus::Inserted;
    if (r > insertPos_) --r;
  }
  if (r < 0 || r >= int(view_.size())) return UpdateStatus::Unmodified;
  return view_[r]->status;
}

void ClientDataSet::GotoDisplayRow(int displayRow) {
  checkActive();
  if (IsInsertRow(displayRow)) return;
  int r = displayRow;
  if (state_ == DataSetState::Insert && r > insertPos_) --r;
  if (r < 0 || r >= int(view_.size())) return;
  // Kept as a pointer, because ending the edit may move or remove rows and change the numbers. The
  // row is looked up again afterwards and may have gone.
  Row* target = view_[r];
  if (state_ == DataSetState::Edit && r == cur_) return;
  checkBrowseMode();
  auto it = std::find(view_.begin(), view_.end(), target);
  if (it == view_.end()) return;
  const int index = int(it - view_.begin());
  if (index == cur_) return;
  moveTo(index);
}

}  // namespace plat
