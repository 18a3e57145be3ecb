-- may be loaded again
set client_min_messages = warning;
-- What the schema gained after its first installations: on a new database these
-- are its definitions (loaded after 04-08, before the history attaches its
-- triggers to the columns added here); on an existing one `scripts/schema-load
-- --again DBNAME` adds what is missing and leaves what is there. Every statement
-- may run again: columns, tables and indexes "if not exists", functions "or
-- replace", grants repeated. A later addition to the schema joins here, in the
-- same form, rather than in 04-08.

-- Imports ---------------------------------------------------------------------------

-- One import of a spreadsheet: who, when, which file, how its columns were read
-- and what it wrote. An undo keeps the batch and says when and by whom.
-- Every row an import creates carries its batch_id in its import_batch column.
-- The history does not record those rows one by one: it records the batch's own
-- row, written in the import's transaction (xact_id), and everything done to the
-- rows afterwards (see history_attach in 95_history.sql).
create table if not exists import_batch (
  batch_id    serial primary key,
  kind        char(1) not null check (kind in ('S', 'A')),   -- new samples, analyses
  user_id     integer references users,
  imported_at timestamp(0) not null default now(),
  xact_id     xid8 not null default pg_current_xact_id(),   -- the import's transaction
  file_name   text not null,
  checksum    text not null,                -- SHA-256 of the file, hex
  mapping     text not null default '',     -- a line per column: header, target
  rows_good   integer not null default 0,
  rows_faulty integer not null default 0,
  samples     integer not null default 0,   -- samples created
  analyses    integer not null default 0,   -- analyses created
  undone_at   timestamp(0),
  undone_by   integer references users
);
-- A batch made before the table kept the import's transaction gets the id of the
-- transaction that adds the column, one that wrote no history: an undo then counts
-- every later history row of its samples as a change made since, and asks.
alter table import_batch add column if not exists xact_id xid8 not null default pg_current_xact_id();
create index if not exists import_batch_user on import_batch (user_id);
create index if not exists import_batch_undone_by on import_batch (undone_by);
create index if not exists import_batch_xact on import_batch (xact_id);

alter table samplet add column if not exists import_batch integer;     -- the import that created the row
alter table alk_met add column if not exists import_batch integer;
alter table met_elem add column if not exists import_batch integer;
create index if not exists samplet_import_batch on samplet (import_batch) where import_batch is not null;
create index if not exists alk_met_import_batch on alk_met (import_batch) where import_batch is not null;
-- An import also writes isotope measurements, and the reference entries and
-- localities the user chose to create; the undo deletes those nobody uses by then.
alter table meresek add column if not exists import_batch integer;
alter table samp_isotop add column if not exists import_batch integer;
alter table localityt add column if not exists import_batch integer;
alter table geo_un add column if not exists import_batch integer;
alter table artefactt add column if not exists import_batch integer;
alter table metodt add column if not exists import_batch integer;
alter table labort add column if not exists import_batch integer;
alter table szemelyt add column if not exists import_batch integer;
alter table colort add column if not exists import_batch integer;
alter table munsellt add column if not exists import_batch integer;
create index if not exists meresek_import_batch on meresek (import_batch) where import_batch is not null;

-- The first imports listed their rows in import_row; the rows carry their batch now.
do $$
begin
  if to_regclass('public.import_row') is not null then
    update samplet s set import_batch = r.batch_id
      from import_row r where r.tabla = 'samplet' and r.row_id = s.sample_id and s.import_batch is null;
    update alk_met a set import_batch = r.batch_id
      from import_row r where r.tabla = 'alk_met' and r.row_id = a.alkmet_id and a.import_batch is null;
    update met_elem e set import_batch = a.import_batch
      from alk_met a where a.alkmet_id = e.alkmet_id and a.import_batch is not null and e.import_batch is null;
    drop table import_row;
  end if;
end
$$;

-- A column mapping kept under a name and offered again for a file with the same headers.
create table if not exists import_mapping (
  name    text primary key,
  headers text not null,   -- the file's headers, a line each
  mapping text not null
);

-- The sample's external identifier --------------------------------------------------

-- An IGSN (stored without "IGSN:" or its DOI prefix) or an inventory number;
-- unique ignoring case and blanks (samplet_ext_ident_key); "S" and digits is what
-- a label's code holds for a sample without one.
alter table samplet add column if not exists
  ext_ident text check (ext_ident = btrim(ext_ident) and ext_ident <> '' and char_length(ext_ident) <= 60
                        and ext_ident !~ '[[:cntrl:]]'
                        and upper(regexp_replace(ext_ident, '\s', '', 'g')) !~ '^S[0-9]+$');

-- The key under which two external identifiers of samples are the same: upper
-- case, without blanks. Its unique index keeps "ab 12" and "AB12" apart from
-- two samples; the scanner lookup and the program's check compare the same key.
create or replace function ext_ident_key(p_ident text) returns text
language sql immutable strict parallel safe as $$
  select upper(regexp_replace(p_ident, '\s', '', 'g'))
$$;
create unique index if not exists samplet_ext_ident_key on samplet (ext_ident_key(ext_ident));
-- the search matches it anywhere in the text; a sample without one is no entry
create index if not exists samplet_ext_ident_given_trgm on samplet using gin (upper(ext_ident) gin_trgm_ops) where ext_ident is not null;
drop index if exists samplet_ext_ident_trgm;

-- samplet's indexes, fewer and smaller ---------------------------------------------

-- Every change of a sample's indexed column enters the row into every index of
-- samplet again, so each index is paid by every save and batch edit. An index
-- read only by tests that imply a value (the server's check before a locality or
-- RAL colour is deleted, a range of Sr87) leaves out the samples without one;
-- most samples have neither an Sr87 value nor a RAL colour.
create index if not exists samplet_locality_given on samplet (locality_id_ref) where locality_id_ref is not null;
drop index if exists samplet_locality;
create index if not exists samplet_ral_given on samplet (ral_id) where ral_id is not null;
drop index if exists samplet_ral;
create index if not exists samplet_sr87_given on samplet (sr87) where sr87 is not null;
drop index if exists samplet_sr87;

-- Saved searches -----------------------------------------------------------------

-- The search panel's criteria kept under a name: a user's own (owner_id) or for
-- everybody (owner_id null, written by users with right D). Picked entries are
-- held by their keys, so that a renamed entry is found under its new name.
create table if not exists saved_search (
  search_id   serial primary key,
  search_name text not null check (search_name = btrim(search_name) and search_name <> '' and char_length(search_name) <= 100),
  owner_id    integer references users on delete cascade,
  criteria    jsonb not null,
  created_by  integer references users on delete set null,
  created_at  timestamp(0) not null default localtimestamp
);
-- one name once among a user's searches and once among everybody's
create unique index if not exists saved_search_name on saved_search (coalesce(owner_id, 0), upper(search_name));
create index if not exists saved_search_owner on saved_search (owner_id);
create index if not exists saved_search_created_by on saved_search (created_by);

-- The localities of a "with the children too" search: those that match the four
-- texts (name or alternative name, continent, country, geological unit; each a
-- case-insensitive part, an empty text no condition) and every locality nested
-- below them. It writes nothing, so a statement may call it once per search it
-- holds, each with its own texts.
create or replace function loc_tree(p_loc text, p_kont text, p_orszag text, p_region text)
returns table (locality_id integer)
language sql stable as $$
  with recursive hit (locality_id) as (
    select l.locality_id
    from localityt l
    left join kontinentt k on k.kont_kod = l.kont_kod
    left join orszagt o on o.orszag_kod = l.orszag_kod
    where (coalesce(p_loc, '') = ''
           or upper(l.loc_name) like '%' || upper(p_loc) || '%'
           or exists (select 1 from loc_nev n
                      where n.locality_id = l.locality_id and upper(n.loc_name) like '%' || upper(p_loc) || '%'))
      and (coalesce(p_kont, '') = '' or upper(k.kont_name) like '%' || upper(p_kont) || '%')
      and (coalesce(p_orszag, '') = '' or upper(o.orszag_nev) like '%' || upper(p_orszag) || '%')
      and (coalesce(p_region, '') = '' or upper(l.region) like '%' || upper(p_region) || '%')
    union
    select c.locality_id from localityt c join hit h on c.upward = h.locality_id
  )
  select hit.locality_id from hit
$$;

-- The sample list's own "children too" search: the localities of loc_tree land in
-- up_loc, a temporary table of the session that shadows the empty view
-- public.up_loc. Every call replaces its rows; they stay after the commit, so that
-- re-running the same search statement (the list's "Refresh") finds the same
-- localities. Other sessions never see them.
create or replace function upwar_list(p_loc text, p_kont text, p_orszag text, p_region text)
returns table (locality_id integer)
language plpgsql volatile as $$
#variable_conflict use_column
begin
  if to_regclass('pg_temp.up_loc') is null then
    create temporary table up_loc (locality_id integer primary key);
  end if;
  delete from pg_temp.up_loc;
  insert into pg_temp.up_loc (locality_id)
  select t.locality_id from loc_tree(p_loc, p_kont, p_orszag, p_region) t;
  analyze pg_temp.up_loc;
  return query select u.locality_id from pg_temp.up_loc u;
end
$$;

-- What the program may do with them (07_privileges.sql for the rest) ----------------

grant select, insert, update, delete on import_batch, import_mapping, saved_search to saxora_prog;
grant usage, select on sequence import_batch_batch_id_seq, saved_search_search_id_seq to saxora_prog;
grant execute on function ext_ident_key(text), loc_tree(text, text, text, text),
  upwar_list(text, text, text, text) to saxora_prog;
