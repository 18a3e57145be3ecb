-- may be loaded again
set client_min_messages = warning;
-- Change history: every insert, update and delete of a table the program writes
-- leaves a row in history, written by triggers. All users share the program's one
-- database account, so the program names its user in the session setting
-- saxora.user_id (after the login and after every reconnect); the triggers copy it.
--
-- This file may be loaded again on an existing database (scripts/schema-load
-- --again DBNAME): it creates what is missing and replaces the triggers.
--
-- Reading a row's version: a window that edits a record remembers the snapshot of
-- its load (select pg_current_snapshot()::text). A change made after the load is a
-- history row of the record whose transaction that snapshot does not see:
--   not pg_visible_in_snapshot(xact_id, :snap::pg_snapshot)
-- Rows of one transaction share xact_id, so a change set groups by it.

create table if not exists history (
  hist_id    bigint generated always as identity primary key,
  table_name text not null,
  row_key    text not null,                 -- the primary key; several columns joined by ','
  sample_id  integer,                       -- the sample the row belongs to (no foreign key:
                                            -- a deleted sample keeps its history)
  owner_id   integer,                       -- the record a dependent row belongs to
                                            -- (a person's contact, a measurement's person)
  action     char(1) not null check (action in ('I', 'U', 'D')),
  user_id    integer,                       -- users.user_id from saxora.user_id
  db_user    text not null default session_user,
  changed_at timestamptz not null default now(),
  xact_id    xid8 not null default pg_current_xact_id(),
  old_values jsonb,                         -- update: the changed columns; delete: the row
  new_values jsonb                          -- update: the changed columns; insert: the row
);
create index if not exists history_row on history (table_name, row_key);
create index if not exists history_sample on history (sample_id) where sample_id is not null;
create index if not exists history_owner on history (table_name, owner_id) where owner_id is not null;

drop function if exists history_row(jsonb, text[], text[]);

create or replace function history_key(j jsonb, cols text[]) returns text
language sql immutable as $$
  select case when cardinality(cols) = 1 then j ->> cols[1]
         else (select string_agg(j ->> c, ',' order by o) from unnest(cols) with ordinality u(c, o))
         end
$$;

-- The one trigger function of every table. Arguments (history_attach fills them):
-- key columns, sample column, owner column, generated columns, hashed columns; each
-- a comma list, '' for none. A row trigger: a sample's delete cascades through
-- dozens of statements that mostly find no row, and only rows cost anything here.
-- It runs as its owner: the program's account may read history but has no right to
-- write it. It is called once per written row, so it sets no search_path of its own
-- (that costs a setting saved and restored per call); instead every name in it that
-- a session's temporary schema could shadow (tables, types) is qualified.
create or replace function history_log() returns trigger
language plpgsql security definer as $$
declare
  uid     pg_catalog.int4 := nullif(pg_catalog.current_setting('saxora.user_id', true), '')::pg_catalog.int4;
  o       pg_catalog.jsonb;
  n       pg_catalog.jsonb;
  r       pg_catalog.jsonb;
  d_old   pg_catalog.jsonb;
  d_new   pg_catalog.jsonb;
  c       pg_catalog.text;
begin
  if tg_op <> 'INSERT' then
    o := pg_catalog.to_jsonb(old);
  end if;
  if tg_op <> 'DELETE' then
    n := pg_catalog.to_jsonb(new);
  end if;
  if tg_argv[3] <> '' then
    o := o - pg_catalog.string_to_array(tg_argv[3], ',');
    n := n - pg_catalog.string_to_array(tg_argv[3], ',');
  end if;
  if tg_argv[4] <> '' then
    -- large columns (pictures) by their md5 only
    foreach c in array pg_catalog.string_to_array(tg_argv[4], ',') loop
      if o ->> c is not null then
        o := o || pg_catalog.jsonb_build_object(c, pg_catalog.md5(o ->> c));
      end if;
      if n ->> c is not null then
        n := n || pg_catalog.jsonb_build_object(c, pg_catalog.md5(n ->> c));
      end if;
    end loop;
  end if;
  if tg_op = 'UPDATE' then
    -- the changed columns, old and new, in one pass
    select pg_catalog.jsonb_object_agg(e.key, o -> e.key), pg_catalog.jsonb_object_agg(e.key, e.value)
      into d_old, d_new
      from pg_catalog.jsonb_each(n) e where o -> e.key is distinct from e.value;
    if d_old is null then
      return null;
    end if;
  else
    d_old := o;
    d_new := n;
  end if;
  r := coalesce(n, o);
  insert into public.history (table_name, row_key, sample_id, owner_id, action, user_id, old_values, new_values)
  values (tg_table_name,
          case when pg_catalog.strpos(tg_argv[0], ',') = 0 then r ->> tg_argv[0]
               else public.history_key(r, pg_catalog.string_to_array(tg_argv[0], ',')) end,
          case when tg_argv[1] = '' then null else (r ->> tg_argv[1])::pg_catalog.int4 end,
          case when tg_argv[2] = '' then null else (r ->> tg_argv[2])::pg_catalog.int4 end,
          pg_catalog.left(tg_op, 1), uid, d_old, d_new);
  return null;
end
$$;

-- Puts the history triggers on a table (again): its key is its primary key, its
-- generated columns are left out.
create or replace function history_attach(p_table regclass, p_sample text default '', p_owner text default '',
                                          p_hashed text default '') returns void
language plpgsql as $$
declare
  keys text;
  generated text;
  args text;
  ins_when text := '';
  del_when text := '';
begin
  select string_agg(a.attname, ',' order by k.o) into keys
  from pg_index i cross join unnest(i.indkey) with ordinality k(att, o)
  join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.att
  where i.indrelid = p_table and i.indisprimary;
  if keys is null then
    raise exception 'history_attach: % has no primary key', p_table;
  end if;
  select coalesce(string_agg(attname, ','), '') into generated
  from pg_attribute where attrelid = p_table and attnum > 0 and not attisdropped and attgenerated <> '';
  args := format('%L, %L, %L, %L, %L', keys, p_sample, p_owner, generated, p_hashed);
  -- A table whose rows a spreadsheet import creates (column import_batch): the
  -- import's own rows are left out while the transaction names their batch in
  -- saxora.import_batch (set local by the import and by its undo), so that an
  -- import of millions of values is one history row, the batch's, and not one
  -- per value. Later changes, and the delete of rows the import did not create,
  -- are recorded as everywhere else.
  if exists (select 1 from pg_attribute where attrelid = p_table and attname = 'import_batch' and not attisdropped) then
    ins_when := 'when (new.import_batch is null or new.import_batch::text is distinct from '
                'current_setting(''saxora.import_batch'', true))';
    del_when := replace(ins_when, 'new.', 'old.');
  end if;
  execute format('drop trigger if exists history_ins on %s', p_table);
  execute format('drop trigger if exists history_upd on %s', p_table);
  execute format('drop trigger if exists history_del on %s', p_table);
  execute format('create trigger history_ins after insert on %s for each row %s execute function history_log(%s)',
                 p_table, ins_when, args);
  execute format('create trigger history_upd after update on %s for each row '
                 'when (old.* is distinct from new.*) execute function history_log(%s)', p_table, args);
  execute format('create trigger history_del after delete on %s for each row %s execute function history_log(%s)',
                 p_table, del_when, args);
end
$$;

-- The tables the program writes; a new table joins by one line here:
-- table, its sample column, the column of the record it belongs to, columns kept by md5.
-- (The login audit, the downloads and the program's own releases are logs or files
-- of their own and stay out.)
select history_attach('samplet', 'sample_id');
select history_attach('meresek', 'id');
select history_attach('meres_nev', '', 'meres_id');
select history_attach('meres_sampl_cl', 'sample_id', 'meres_id');
select history_attach('alk_met', 'sample_id');
select history_attach('alkmet_nev', '', 'alkmet_id');
select history_attach('met_elem', 'sample_id', 'alkmet_id');
select history_attach('samp_miner', 'sample_id', 'meres_id');
select history_attach('samp_miner_mac', 'sample_id', 'meres_id');
select history_attach('samp_cl', 'sample_id', 'meres_id');
select history_attach('samp_xrd', 'sample_id', 'meres_id');
select history_attach('samp_ir', 'sample_id', 'meres_id');
select history_attach('samp_isotop', 'sampl_id', 'meres_id');
select history_attach('phisical_prop', 'sample_id');
select history_attach('esrt', 'sample_id');
select history_attach('faqta', 'sample_id');
select history_attach('samp_konz', 'sample_id');
select history_attach('mint_lit', 'sample_id', 'meres_id');
select history_attach('kepekt', 'sample_id', 'meres_id', 'kep');
select history_attach('macroscop_desc', 'sample_id');
select history_attach('microscop_desc', 'sample_id');
select history_attach('sample_macr_komp', 'sample_id');
select history_attach('sample_micr_komp', 'sample_id');
select history_attach('orszagt');
select history_attach('varost');
select history_attach('szemelyt');
select history_attach('elerheto', '', 'nev_kod');
select history_attach('labort');
select history_attach('illetekes', '', 'labor_kod');
select history_attach('localityt');
select history_attach('loc_nev', '', 'locality_id');
select history_attach('artefactt');
select history_attach('art_nev', '', 'art_id');
select history_attach('journalt');
select history_attach('litt');
select history_attach('korok');
select history_attach('mgrade');
select history_attach('geo_un');
select history_attach('geoun_kor', '', 'geo_id');
select history_attach('elemt');
select history_attach('isotopt');
select history_attach('metodt');
select history_attach('met_elem_megfelel', '', 'met_id');
select history_attach('meres_modszer');
select history_attach('jarulekt');
select history_attach('colort');
select history_attach('boundt');
select history_attach('fabrict');
select history_attach('fabtypet');
select history_attach('konzt');
select history_attach('munsellt');
select history_attach('ralt');
select history_attach('users', '', '', 'password');
select history_attach('uzenofal');
select history_attach('import_batch');

-- the program reads history; only the triggers write it
revoke all on history from public;
revoke all on history from saxora_prog;
grant select on history to saxora_prog;
-- read only (the program's backup dumps it); only the owner's triggers draw keys from it
revoke all on sequence history_hist_id_seq from saxora_prog;
grant select on sequence history_hist_id_seq to saxora_prog;
revoke execute on function history_attach(regclass, text, text, text) from public;
