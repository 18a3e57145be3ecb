-- may be loaded again
set client_min_messages = warning;
-- Change sets: every transaction that wrote history is one change set, its id the
-- transaction's xact_id. The rows of change_set add what the history cannot say:
-- a batch edit's field, rule and count, and the undo and redo that took one back or
-- made it again (target). A plain save has no row here; it is its history rows.

create table if not exists change_set (
  xact_id    xid8 primary key default pg_current_xact_id(),
  kind       text not null check (kind in ('batch', 'undo', 'redo')),
  user_id    integer references users,
  changed_at timestamptz not null default now(),
  field      text not null default '',      -- the field's caption
  rule       text not null default '',      -- "set to ...", "cleared", "replace ... with ..."
  samples    integer not null default 0,    -- rows written
  target     xid8                           -- undo, redo: the change set taken back or made again
);
create index if not exists change_set_target on change_set (target);
create index if not exists change_set_time on change_set (changed_at);
create index if not exists change_set_user on change_set (user_id);
create index if not exists history_xact on history (xact_id);
create index if not exists history_time on history (changed_at);

revoke all on change_set from public;
grant select, insert on change_set to saxora_prog;

-- The condition "this history row's record was changed after it": a later history
-- row of the same record from another transaction, the undos and redos of the change
-- set itself (ignored) aside. A statement over many rows writes the same test out as
-- a NOT EXISTS (change_set_restore, the undo's plan): a function call per row is not
-- planned as a join, and costs about 20 microseconds a row.
create or replace function history_changed_since(h history, ignored xid8[]) returns boolean
language sql stable as $$
  select exists (select 1 from history l
                 where l.table_name = h.table_name and l.row_key = h.row_key and l.hist_id > h.hist_id
                   and l.xact_id <> h.xact_id and l.xact_id <> all (ignored))
$$;

-- How far a table sits below the tables its foreign keys name, along the longest
-- chain (0: it names none): a row can be put back only after the rows it refers to.
create or replace function history_table_depth(p_table regclass) returns integer
language sql stable as $$
  with recursive up (rel, depth, path) as (
    select p_table::oid, 0, array[p_table::oid]
    union all
    select c.confrelid, u.depth + 1, u.path || c.confrelid
    from up u join pg_constraint c on c.conrelid = u.rel and c.contype = 'f'
    where c.confrelid <> all (u.path)
  )
  select max(depth) from up
$$;

-- Writes one change set's values back: the old values (an undo) or the new ones (a
-- redo), as they were stored, whatever the program's windows would check today.
-- Set-based: one statement per table, action and set of columns. Rows whose record
-- was changed since are left unless changed_too. A group the server refuses as a
-- whole (a key whose entry was deleted since, a unique value taken since, a table
-- the caller may not write, such as the CL rows a sample's delete takes along) is
-- written row by row, and the rows it still refuses are left and counted, so that
-- the rest is restored and nothing fails. Runs with the caller's rights.
create or replace function change_set_restore(p_xact xid8, p_old boolean, p_changed_too boolean, p_ignored xid8[],
                                              out restored integer, out left_over integer)
language plpgsql set work_mem = '64MB' as $$
declare
  g record;
  r record;
  key_expr text;
  vals text := case when p_old then 'h.old_values' else 'h.new_values' end;
  assign text;
  collist text;
  src text;
  body text;
  n integer;
  -- the change set's first history row: a row changed since has a later one. The
  -- bound, written into each statement as a constant, lets the planner read the few
  -- rows written since at once (one range of the key) and match them by a hash,
  -- instead of a probe of the history's row index for each of the set's rows
  first_hist bigint := coalesce((select min(hist_id) from history where xact_id = p_xact), 0);
begin
  restored := 0;
  left_over := 0;
  -- the groups of all the change set's rows: each group's statement leaves the rows
  -- changed since itself, so the test runs once a row, not twice (only the pictures,
  -- which are counted here, are tested here)
  for g in
    select h.table_name, h.action,
           case when h.action = 'U' then
             array(select jsonb_object_keys(case when p_old then h.old_values else h.new_values end) order by 1)
           end as cols,
           count(*) filter (where h.table_name = 'kepekt'
                              and (p_changed_too or not exists (select 1 from history l
                                                                where l.table_name = h.table_name and l.row_key = h.row_key
                                                                  and l.hist_id > h.hist_id and l.xact_id <> h.xact_id
                                                                  and l.xact_id <> all (p_ignored)))) as pictures
    from history h
    where h.xact_id = p_xact
    group by 1, 2, 3
    -- rows written back before rows put back or removed; a record before the rows
    -- that refer to it when rows are put back, after them when rows are removed
    -- (a cascading delete logs the record before its dependent rows, so the order
    -- of the history alone cannot tell); newest first within one depth
    order by h.action = 'U' desc,
             case when (h.action = 'I') = p_old then -history_table_depth(to_regclass(h.table_name))
                  else history_table_depth(to_regclass(h.table_name)) end,
             max(h.hist_id) desc
  loop
    -- a picture is kept in the history by its md5 only: it cannot be written back
    if g.table_name = 'kepekt' and (g.action <> 'U' or 'kep' = any (g.cols)) then
      left_over := left_over + g.pictures;
      continue;
    end if;
    -- the row's match by its key: a key of one integer column compared as an integer,
    -- so that the table's primary key finds the rows (a text compare reads the whole
    -- table); a key of several columns as the text history_key wrote
    select case when count(*) = 1 and min(a.atttypid::regtype::text) in ('integer', 'bigint', 'smallint')
                then format('t.%I = s.row_key::%s', min(a.attname), min(a.atttypid::regtype::text))
                else format('(%s) = s.row_key', string_agg(format('t.%I::text', a.attname), $q$ || ',' || $q$ order by k.o)) end
      into key_expr
    from pg_index i cross join unnest(i.indkey) with ordinality k(att, o)
    join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.att
    where i.indrelid = g.table_name::regclass and i.indisprimary;
    src := format('select h.hist_id, h.row_key, jsonb_populate_record(null::%I, %s) as v from history h '
                  'where h.xact_id = %L and h.table_name = %L and h.action = %L',
                  g.table_name, vals, p_xact, g.table_name, g.action);
    if not p_changed_too then
      src := src || format(' and not exists (select 1 from history l where l.table_name = h.table_name and l.row_key = h.row_key'
                           ' and l.hist_id > h.hist_id and l.hist_id > %s and l.xact_id <> h.xact_id and l.xact_id <> all (%L::xid8[]))',
                           first_hist, p_ignored);
    end if;
    if g.action = 'U' then
      -- the row's columns are exactly the group's: none left over, all present (two
      -- operators a row, where building the row's sorted list of keys took a sub-select)
      src := src || format(' and coalesce(%1$s, ''{}'') - %2$L::text[] = ''{}''::jsonb and coalesce(%1$s, ''{}'') ?& %2$L::text[]',
                           vals, g.cols);
      select string_agg(format('%I = (s.v).%I', c, c), ', ') into assign from unnest(g.cols) c;
      body := format('update %I t set %s from (@SRC@) s where %s', g.table_name, assign, key_expr);
    elsif (g.action = 'I') = p_old then
      body := format('delete from %I t using (@SRC@) s where %s', g.table_name, key_expr);
    else
      -- the stored columns (generated ones are computed again)
      select string_agg(format('%I', a.attname), ', ' order by a.attnum),
             string_agg(format('(s.v).%I', a.attname), ', ' order by a.attnum)
        into collist, assign
      from pg_attribute a
      where a.attrelid = g.table_name::regclass and a.attnum > 0 and not a.attisdropped and a.attgenerated = '';
      body := format('insert into %I (%s) overriding system value select %s from (@SRC@) s', g.table_name, collist,
                     assign);
    end if;
    begin
      execute replace(body, '@SRC@', src);
      get diagnostics n = row_count;
      restored := restored + n;
    exception when integrity_constraint_violation or insufficient_privilege then
      -- one row at a time: what the server still takes is written, the rest left
      for r in execute format('select s.hist_id from (%s) s', src) loop
        begin
          execute replace(body, '@SRC@', src || format(' and h.hist_id = %s', r.hist_id));
          get diagnostics n = row_count;
          restored := restored + n;
        exception when integrity_constraint_violation or insufficient_privilege then
          left_over := left_over + 1;
        end;
      end loop;
    end;
  end loop;
end
$$;
