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
-- a record's history; with hist_id and xact_id in the index, the test whether a
-- record was changed after a given row reads only the later entries, from the index
-- alone, however long the record's history has grown
create index if not exists history_row_since on history (table_name, row_key, hist_id) include (xact_id);
drop index if exists history_row;
create index if not exists history_sample on history (sample_id) where sample_id is not null;
create index if not exists history_owner on history (table_name, owner_id) where owner_id is not null;

drop function if exists history_row(jsonb, text[], text[]);

create or replace function history_key(j jsonb, cols text[]) returns text
language sql immutable as $$
  select case when cardinality(cols) = 1 then j ->> cols[1]
         else (select string_agg(j ->> c, ',' order by o) from unnest(cols) with ordinality u(c, o))
         end
$$;

-- Each table's history is written by a trigger function of its own, made by
-- history_attach from the table's columns: one insert into history per statement,
-- from the statement's transition tables, however many rows it wrote (a batch
-- edit of 50 000 samples is one insert of 50 000 history rows, not 50 000 calls).
-- What a row leaves:
--   insert: the new row as jsonb; delete: the old row; update: the changed
--   columns, old and new (a row that did not change leaves nothing).
--   Generated columns are left out; large columns (pictures, password digests)
--   are kept by the md5 of their text.
--   row_key is the primary key's text (several columns joined by ','), sample_id
--   and owner_id the columns history_attach names.
-- An update pairs its old and new rows by the primary key. A row whose key the
-- update changes has no partner there; the row trigger history_upd_key records
-- it through history_log. (One statement that moves several keys onto each
-- other's old values would be paired wrongly; the program changes one row's key
-- at a time.)
-- A spreadsheet import's own rows are left out while the transaction names their
-- batch in saxora.import_batch (set local by the import and by its undo), so that
-- an import of millions of values is one history row, the batch's, and not one
-- per value. Later changes, and the delete of rows the import did not create, are
-- recorded as everywhere else.
-- The functions run as their owner: the program's account may read history but
-- has no right to write it. They set no search_path of their own; every name a
-- session's temporary schema could shadow is qualified instead.
-- The plan of a statement is kept for the session, made for the transition tables
-- of one call: the update's pairing of old and new rows is a hash or merge join
-- (enable_nestloop off), which pairs one row or 50 000 alike, where a nested loop
-- planned for one row would take 50 000 x 50 000 steps. And the compilation to
-- machine code (jit) that a guess of millions of rows starts is switched off: it
-- costs seconds for a statement of milliseconds. The pairing of a batch edit's
-- rows sorts or hashes them in memory (work_mem), not in temporary files.

-- The row trigger of an update that changes a row's key (rare). Arguments: key
-- columns, sample column, owner column, generated columns, hashed columns; each a
-- comma list, '' for none.
create or replace function history_log() returns trigger
language plpgsql security definer as $$
declare
  uid     pg_catalog.int4 := nullif(pg_catalog.current_setting('saxora.user_id', true), '')::pg_catalog.int4;
  o       pg_catalog.jsonb := pg_catalog.to_jsonb(old) - pg_catalog.string_to_array(tg_argv[3], ',');
  n       pg_catalog.jsonb := pg_catalog.to_jsonb(new) - pg_catalog.string_to_array(tg_argv[3], ',');
  c       pg_catalog.text;
  d_old   pg_catalog.jsonb;
  d_new   pg_catalog.jsonb;
begin
  foreach c in array pg_catalog.string_to_array(tg_argv[4], ',') loop
    o := o || pg_catalog.jsonb_build_object(c, pg_catalog.md5(o ->> c));
    n := n || pg_catalog.jsonb_build_object(c, pg_catalog.md5(n ->> c));
  end loop;
  select pg_catalog.jsonb_object_agg(e.key, o -> e.key), pg_catalog.jsonb_object_agg(e.key, e.value)
    into d_old, d_new
    from pg_catalog.jsonb_each(n) e where o -> e.key is distinct from e.value;
  insert into public.history (table_name, row_key, sample_id, owner_id, action, user_id, old_values, new_values)
  values (tg_table_name, public.history_key(n, pg_catalog.string_to_array(tg_argv[0], ',')),
          (n ->> nullif(tg_argv[1], ''))::pg_catalog.int4, (n ->> nullif(tg_argv[2], ''))::pg_catalog.int4,
          'U', uid, d_old, d_new);
  return null;
end
$$;

-- Puts the history triggers on a table (again): writes the table's own trigger
-- function history_rows_<table> and its triggers. Its key is its primary key; a
-- table that gains or loses a column is attached again (this file loaded again).
create or replace function history_attach(p_table regclass, p_sample text default '', p_owner text default '',
                                          p_hashed text default '') returns void
language plpgsql as $$
declare
  tname text := (select relname from pg_class where oid = p_table);
  fname text := 'history_rows_' || tname;
  hashed text[] := string_to_array(p_hashed, ',');
  keys text;
  key_r text;
  key_n text;
  key_join text;
  key_changed text;
  generated text;
  row_r text;
  diff text;
  changed text;
  colmap jsonb;
  ins_set text;
  skip_r text := '';
  sample_r text := 'null::pg_catalog.int4';
  sample_n text := 'null::pg_catalog.int4';
  owner_r text := 'null::pg_catalog.int4';
  owner_n text := 'null::pg_catalog.int4';
  args text;
begin
  -- the key's text as the jsonb of the row gives it
  select string_agg(a.attname, ',' order by k.o),
         string_agg(case when a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'text'::regtype,
                                             'varchar'::regtype) then format('r.%I::text', a.attname)
                         else format('(pg_catalog.to_jsonb(r.%I) #>> ''{}'')', a.attname) end,
                    $q$ || ',' || $q$ order by k.o),
         string_agg(format('o.%1$I = n.%1$I', a.attname), ' and ' order by k.o),
         string_agg(format('old.%1$I is distinct from new.%1$I', a.attname), ' or ' order by k.o)
    into keys, key_r, key_join, key_changed
  from pg_index i cross join unnest(i.indkey) with ordinality k(att, o)
  join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.att
  where i.indrelid = p_table and i.indisprimary;
  if keys is null then
    raise exception 'history_attach: % has no primary key', p_table;
  end if;
  key_n := replace(key_r, 'r.', 'n.');
  select coalesce(string_agg(attname, ','), '') into generated
  from pg_attribute where attrelid = p_table and attnum > 0 and not attisdropped and attgenerated <> '';
  if p_sample <> '' then
    sample_r := format('r.%I::pg_catalog.int4', p_sample);
    sample_n := format('n.%I::pg_catalog.int4', p_sample);
  end if;
  if p_owner <> '' then
    owner_r := format('r.%I::pg_catalog.int4', p_owner);
    owner_n := format('n.%I::pg_catalog.int4', p_owner);
  end if;
  -- the whole row: its jsonb without generated columns, hashed columns by md5
  row_r := format('(pg_catalog.to_jsonb(@) - %L::pg_catalog.text[])', string_to_array(generated, ','));
  if p_hashed <> '' then
    select row_r || string_agg(format(' || pg_catalog.jsonb_build_object(%1$L, pg_catalog.md5(pg_catalog.to_jsonb(@.%1$I) #>> ''{}''))', c), '')
      into row_r from unnest(hashed) c;
  end if;
  -- an update's changed columns, one branch per stored column; a type without an
  -- equality compares its jsonb
  -- (and the same parts as the names of a row's changed columns, and each column's
  -- old and new value by name, for the inserts of one set of changed columns)
  select string_agg(format('select %1$L::pg_catalog.text as k, %2$s as o, %3$s as n where %4$s', x.col, x.o, x.n, x.cond),
                    E'\n        union all ' order by x.col),
         format('pg_catalog.array_to_string(array[%s]::pg_catalog.text[], %L)',
                string_agg(format('case when %s then %L end', x.cond, x.col), ', ' order by x.col), ','),
         jsonb_object_agg(x.col, jsonb_build_array(x.o, x.n))
    into diff, changed, colmap
  from (select a.attname::text as col,
               case when a.attname = any (hashed) then format('pg_catalog.to_jsonb(pg_catalog.md5(pg_catalog.to_jsonb(o.%I) #>> ''{}''))', a.attname)
                    else format('pg_catalog.to_jsonb(o.%I)', a.attname) end as o,
               case when a.attname = any (hashed) then format('pg_catalog.to_jsonb(pg_catalog.md5(pg_catalog.to_jsonb(n.%I) #>> ''{}''))', a.attname)
                    else format('pg_catalog.to_jsonb(n.%I)', a.attname) end as n,
               case when exists (select 1 from pg_opclass c join pg_am m on m.oid = c.opcmethod
                                 where m.amname = 'btree' and c.opcdefault
                                   and (c.opcintype = a.atttypid
                                        or exists (select 1 from pg_cast k where k.castsource = a.atttypid
                                                   and k.casttarget = c.opcintype and k.castmethod = 'b')))
                    then format('o.%1$I is distinct from n.%1$I', a.attname)
                    else format('pg_catalog.to_jsonb(o.%1$I) is distinct from pg_catalog.to_jsonb(n.%1$I)', a.attname) end as cond
        from pg_attribute a
        where a.attrelid = p_table and a.attnum > 0 and not a.attisdropped and a.attgenerated = '') x;
  -- the insert of the rows of one set of changed columns: the values of those
  -- columns (two %s, filled in by the trigger), the rows of that set when there are
  -- several ($2)
  ins_set := format('insert into public.history (table_name, row_key, sample_id, owner_id, action, user_id, old_values, new_values)'
                    ' select %L, %s, %s, %s, ''U'', $1, pg_catalog.jsonb_build_object(%%s), pg_catalog.jsonb_build_object(%%s)'
                    ' from new_rows n join old_rows o on %s', tname, key_n, sample_n, owner_n, key_join);
  if exists (select 1 from pg_attribute where attrelid = p_table and attname = 'import_batch' and not attisdropped) then
    skip_r := ' where r.import_batch is null or r.import_batch::text is distinct from '
              'pg_catalog.current_setting(''saxora.import_batch'', true)';
  end if;
  execute format($f$
create or replace function %1$I() returns trigger
language plpgsql security definer set jit = off set enable_nestloop = off set plan_cache_mode = force_generic_plan
  set work_mem = '64MB' as $body$
declare
  uid pg_catalog.int4 := nullif(pg_catalog.current_setting('saxora.user_id', true), '')::pg_catalog.int4;
  sets pg_catalog.text[];
  cols pg_catalog.text;
  o_args pg_catalog.text;
  n_args pg_catalog.text;
begin
  if tg_op = 'UPDATE' then
    if (select pg_catalog.count(*) from (select from new_rows limit 9) few) <= 8 then
      -- a few rows (a window's save): compared as jsonb, a plan far quicker to start
      -- (offset 0: each row's jsonb made once, not once per column it is read by)
      insert into public.history (table_name, row_key, sample_id, owner_id, action, user_id, old_values, new_values)
      select %2$L, %3$s, %4$s, %5$s, 'U', uid, d.o, d.n
      from new_rows n join old_rows o on %6$s,
      lateral (select pg_catalog.jsonb_object_agg(e.key, j.o -> e.key) as o, pg_catalog.jsonb_object_agg(e.key, e.value) as n
               from (select %13$s as o, %14$s as n offset 0) j, pg_catalog.jsonb_each(j.n) e
               where j.o -> e.key is distinct from e.value) d
      where d.o is not null;
    else
      -- many rows (a batch edit, an undo): each stored column compared by its type.
      -- First the sets of columns the rows changed (a batch edit changes one set, an
      -- undo one per set it writes back); for a few sets, one insert per set that
      -- builds only those columns' values
      select pg_catalog.array_agg(distinct x.c) into sets
      from (select %15$s as c from new_rows n join old_rows o on %6$s) x;
      if pg_catalog.cardinality(sets) <= 4 then
        foreach cols in array sets loop
          continue when cols = '';
          select pg_catalog.string_agg(pg_catalog.format('%%L, %%s', c, %16$L::pg_catalog.jsonb -> c ->> 0), ', '),
                 pg_catalog.string_agg(pg_catalog.format('%%L, %%s', c, %16$L::pg_catalog.jsonb -> c ->> 1), ', ')
            into o_args, n_args
          from pg_catalog.unnest(pg_catalog.string_to_array(cols, ',')) c;
          execute pg_catalog.format(%17$L, o_args, n_args)
                  || case when pg_catalog.cardinality(sets) > 1 then %18$L else '' end
            using uid, cols;
        end loop;
      else
        -- rows of many sets: the columns of each row gathered one by one
        -- (offset 0: the comparison made once a row, not once for each use of v)
        insert into public.history (table_name, row_key, sample_id, owner_id, action, user_id, old_values, new_values)
        select %2$L, d.k, d.s, d.w, 'U', uid, d.v[1], d.v[2]
        from (select %3$s as k, %4$s as s, %5$s as w,
                     (select array[pg_catalog.jsonb_object_agg(c.k, c.o), pg_catalog.jsonb_object_agg(c.k, c.n)]
                      from (%7$s) c) as v
              from new_rows n join old_rows o on %6$s offset 0) d
        where d.v[1] is not null;
      end if;
    end if;
  elsif tg_op = 'INSERT' then
    insert into public.history (table_name, row_key, sample_id, owner_id, action, user_id, new_values)
    select %2$L, %8$s, %9$s, %10$s, 'I', uid, %11$s from new_rows r%12$s;
  else
    insert into public.history (table_name, row_key, sample_id, owner_id, action, user_id, old_values)
    select %2$L, %8$s, %9$s, %10$s, 'D', uid, %11$s from old_rows r%12$s;
  end if;
  return null;
end
$body$
$f$, fname, tname, key_n, sample_n, owner_n, key_join, diff, key_r, sample_r, owner_r, replace(row_r, '@', 'r'), skip_r,
     replace(row_r, '@', 'o'), replace(row_r, '@', 'n'), changed, colmap, ins_set, ' where ' || changed || ' = $2');
  execute format('revoke all on function %I() from public', fname);
  args := format('%L, %L, %L, %L, %L', keys, p_sample, p_owner, generated, p_hashed);
  execute format('drop trigger if exists history_ins on %s', p_table);
  execute format('drop trigger if exists history_upd on %s', p_table);
  execute format('drop trigger if exists history_upd_key on %s', p_table);
  execute format('drop trigger if exists history_del on %s', p_table);
  execute format('create trigger history_ins after insert on %s referencing new table as new_rows '
                 'for each statement execute function %I()', p_table, fname);
  execute format('create trigger history_upd after update on %s referencing old table as old_rows new table as new_rows '
                 'for each statement execute function %I()', p_table, fname);
  execute format('create trigger history_upd_key after update on %s for each row when (%s) '
                 'execute function history_log(%s)', p_table, key_changed, args);
  execute format('create trigger history_del after delete on %s referencing old table as old_rows '
                 'for each statement execute function %I()', p_table, fname);
end
$$;

-- The guarded save's check when it sends everything in one round trip (lock,
-- check, statements, commit): refuses, SQLSTATE SX409, when the record is gone or
-- another user changed it since the version the window shows, so that nothing is
-- written and the program asks the user (core/history/recordguard).
create or replace function history_unchanged(present boolean, changed boolean) returns void
language plpgsql as $$
begin
  if not present or changed then
    raise exception 'the record was changed or deleted by another user' using errcode = 'SX409';
  end if;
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
