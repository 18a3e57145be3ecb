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
-- the search matches it anywhere in the text: in sample_text, below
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
-- The same for every reference and value a sample may lack: the server's check
-- before a list entry is deleted (col = $1), the search's joins, ranges and
-- comparisons all imply a value, so a sample without one needs no entry. An
-- archaeological sample has no geological unit, a geological one no artefact, and
-- few samples have every value measured.
create index if not exists samplet_geo_given on samplet (geo_id) where geo_id is not null;
drop index if exists samplet_geo;
create index if not exists samplet_art_given on samplet (art_id) where art_id is not null;
drop index if exists samplet_art;
create index if not exists samplet_tnev_given on samplet (tnev_kod) where tnev_kod is not null;
drop index if exists samplet_tnev;
create index if not exists samplet_tlabor_given on samplet (tlabor_kod) where tlabor_kod is not null;
drop index if exists samplet_tlabor;
create index if not exists samplet_sznev_given on samplet (sznev_kod) where sznev_kod is not null;
drop index if exists samplet_sznev;
create index if not exists samplet_szlabor_given on samplet (szlabor_kod) where szlabor_kod is not null;
drop index if exists samplet_szlabor;
create index if not exists samplet_color_given on samplet (color_id) where color_id is not null;
drop index if exists samplet_color;
create index if not exists samplet_munsell_given on samplet (munsell_id) where munsell_id is not null;
drop index if exists samplet_munsell;
create index if not exists samplet_bound_given on samplet (bound_id) where bound_id is not null;
drop index if exists samplet_bound;
create index if not exists samplet_fabric_given on samplet (fabric_id) where fabric_id is not null;
drop index if exists samplet_fabric;
create index if not exists samplet_fabtype_given on samplet (fabtype_id) where fabtype_id is not null;
drop index if exists samplet_fabtype;
-- the search reads the locality by the reference column, whose index the server's
-- check needs anyway: one index of the locality, not two
drop index if exists samplet_locality_id_given;
drop index if exists samplet_locality_id;
create index if not exists samplet_date_of_sam_given on samplet (date_of_sam) where date_of_sam is not null;
drop index if exists samplet_date_of_sam;
create index if not exists samplet_mgs_given on samplet (mgs) where mgs is not null;
drop index if exists samplet_mgs;
create index if not exists samplet_d13c_given on samplet (d13c) where d13c is not null;
drop index if exists samplet_d13c;
create index if not exists samplet_d18o_given on samplet (d18o) where d18o is not null;
drop index if exists samplet_d18o;
create index if not exists samplet_caco3_given on samplet (caco3) where caco3 is not null;
drop index if exists samplet_caco3;
-- the external identifier's key is unique among the samples that have one
create unique index if not exists samplet_ext_ident_key_given on samplet (ext_ident_key(ext_ident)) where ext_ident is not null;
drop index if exists samplet_ext_ident_key;

-- The texts the search matches anywhere (name, description, external identifier)
-- in a table of their own, a row per sample, kept by the triggers below. Their
-- trigram indexes are large: on samplet every change of any indexed column (a
-- batch edit of 50 000 geological units, its undo) entered every sample's text
-- into them again; here a row is written only when one of its texts changes.
create table if not exists sample_text (
  sample_id   integer primary key,
  sample_name text not null,
  description text,
  ext_ident   text
);

-- One statement's rows at a time, as the history does: an import of 100 000
-- samples is one insert here. An update writes only the samples whose texts (or
-- key) it changed. Runs as its owner: the program's account only reads the table.
create or replace function sample_text_sync() returns trigger
language plpgsql security definer set jit = off set work_mem = '64MB' as $$
begin
  if tg_op = 'INSERT' then
    insert into public.sample_text (sample_id, sample_name, description, ext_ident)
    select n.sample_id, n.sample_name, n.description, n.ext_ident from new_rows n;
  elsif tg_op = 'DELETE' then
    delete from public.sample_text t using old_rows o where t.sample_id = o.sample_id;
  else
    with d as materialized (
      select o.sample_id as old_id, n.sample_id as new_id, n.sample_name, n.description, n.ext_ident
      from old_rows o full join new_rows n on n.sample_id = o.sample_id
      where o.sample_id is null or n.sample_id is null
         or (o.sample_name, o.description, o.ext_ident) is distinct from (n.sample_name, n.description, n.ext_ident)),
    moved as (delete from public.sample_text t using d where d.new_id is null and t.sample_id = d.old_id)
    insert into public.sample_text (sample_id, sample_name, description, ext_ident)
    select d.new_id, d.sample_name, d.description, d.ext_ident from d where d.new_id is not null
    on conflict (sample_id) do update
      set sample_name = excluded.sample_name, description = excluded.description, ext_ident = excluded.ext_ident;
  end if;
  return null;
end
$$;
revoke all on function sample_text_sync() from public;
drop trigger if exists sample_text_ins on samplet;
drop trigger if exists sample_text_upd on samplet;
drop trigger if exists sample_text_del on samplet;
create trigger sample_text_ins after insert on samplet referencing new table as new_rows
  for each statement execute function sample_text_sync();
create trigger sample_text_upd after update on samplet referencing old table as old_rows new table as new_rows
  for each statement execute function sample_text_sync();
create trigger sample_text_del after delete on samplet referencing old table as old_rows
  for each statement execute function sample_text_sync();
-- the samples of before: their texts (and any that differ) written once
insert into sample_text (sample_id, sample_name, description, ext_ident)
select s.sample_id, s.sample_name, s.description, s.ext_ident from samplet s
on conflict (sample_id) do update
  set sample_name = excluded.sample_name, description = excluded.description, ext_ident = excluded.ext_ident
  where (sample_text.sample_name, sample_text.description, sample_text.ext_ident)
        is distinct from (excluded.sample_name, excluded.description, excluded.ext_ident);
delete from sample_text t where not exists (select 1 from samplet s where s.sample_id = t.sample_id);
-- The pairs of characters of a text, each once: a search of two characters, which
-- makes no trigram, reads the texts holding the pair from an index of them.
create or replace function text_bigrams(t text) returns text[]
language sql immutable strict parallel safe as $$
  select coalesce(array_agg(distinct substr(t, i, 2)), '{}') from generate_series(1, char_length(t) - 1) i
$$;
-- built after the first fill, at once rather than row by row
create index if not exists sample_text_name_bigram on sample_text using gin (text_bigrams(upper(sample_name)));
create index if not exists sample_text_description_bigram on sample_text using gin (text_bigrams(upper(description)));
create index if not exists sample_text_ext_ident_bigram on sample_text using gin (text_bigrams(upper(ext_ident)))
  where ext_ident is not null;
create index if not exists sample_text_name_trgm on sample_text using gin (upper(sample_name) gin_trgm_ops);
create index if not exists sample_text_description_trgm on sample_text using gin (upper(description) gin_trgm_ops);
create index if not exists sample_text_ext_ident_trgm on sample_text using gin (upper(ext_ident) gin_trgm_ops)
  where ext_ident is not null;
drop index if exists samplet_name_trgm;
drop index if exists samplet_description_trgm;
drop index if exists samplet_ext_ident_given_trgm;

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
revoke all on sample_text from saxora_prog;
grant select on sample_text to saxora_prog;
grant usage, select on sequence import_batch_batch_id_seq, saved_search_search_id_seq to saxora_prog;
grant execute on function ext_ident_key(text), text_bigrams(text), loc_tree(text, text, text, text),
  upwar_list(text, text, text, text) to saxora_prog;
