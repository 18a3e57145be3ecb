-- The history's cost on the sample delete, timed on the server itself (no round trip):
-- procedures for a scratch database loaded with the schema (scripts/schema-load
-- --create), run as its owner:
--
--   psql -d DBNAME -f bench/history_floor.sql
--   psql -d DBNAME -c "call bench_cmp(10, 40)"    -- ms with history | without | ratio
--   psql -d DBNAME -c "call bench_ins19(400)"     -- ms of one insert of 19 history rows
--
-- bench_cmp switches the history triggers off and on in turn (10 blocks of 40 deletes a
-- mode, 5 untimed after each switch) and leaves them on. To time another form of the
-- triggers, change them first (bench/README.md lists the forms measured). bench_ins19
-- leaves its rows in history: use a scratch database.

-- a sample with a row in every section, as bench_history_bench fills it
create or replace function bench_fill() returns int language plpgsql as $$
declare s int; m331 int; m335 int; person int; lit int; alk int;
begin
  insert into samplet (sample_name, mint_jel, locality_id) values ('Bench', 1, 0) returning sample_id into s;
  insert into meresek (id, tipus, mit_mer, labor_kod) values (s, 331, 1, 0) returning meres_id into m331;
  insert into meresek (id, tipus) values (s, 335) returning meres_id into m335;
  insert into szemelyt (lastname, firstname, orszag_kod, varos_kod) values ('Kis', 'Éva', 0, 0) returning nev_kod into person;
  insert into litt (fajta, title, mnemonic) values (3, 'A report', 'Kis 2001') returning lit_id into lit;
  insert into alk_met (sample_id, met_id) values (s, 1) returning alkmet_id into alk;
  insert into meres_nev values (m331, person);
  insert into meres_sampl_cl (meres_id, sample_id) values (m335, s);
  insert into alkmet_nev values (alk, person);
  insert into met_elem (alkmet_id, elem_kod, sample_id, ertek) values (alk, 14, s, 51.2);
  insert into samp_miner (sample_id, jarulek_kod, ertek, meres_id) values (s, 1, '++', m331);
  insert into samp_miner_mac (sample_id, jarulek_kod, ertek, meres_id) values (s, 1, '+', m331);
  insert into samp_cl (sample_id, jarulek_kod, meres_id) values (s, 1, m335);
  insert into phisical_prop (sample_id, density) values (s, 2.65);
  insert into esrt (sample_id, gain) values (s, 1);
  insert into faqta (sample_id, n100) values (s, 1);
  insert into samp_konz values (s, 1);
  insert into mint_lit (sample_id, lit_id, type) values (s, lit, 1);
  insert into mint_lit (sample_id, lit_id, type, meres_id) values (s, lit, 4, m331);
  insert into kepekt (kep, sample_id, kepnev, csoport, meres_id) values ('\xffd8', s, 'p', 2, m331);
  return s;
end $$;

create or replace procedure bench_switch(on_ boolean) language plpgsql as $$
declare t record; begin
  for t in select tgrelid::regclass as rel, tgname from pg_trigger where tgname like 'history\_%' loop
    execute format('alter table %s %s trigger %I', t.rel, case when on_ then 'enable' else 'disable' end, t.tgname);
  end loop; end $$;

-- the program's twelve deletes of a filled sample and their commit, median of each mode
create or replace procedure bench_cmp(rounds int, per int, inout on_ms float8 default 0, inout off_ms float8 default 0, inout ratio float8 default 0) language plpgsql as $$
declare s int; t0 timestamptz; tabs text[] := array['met_elem','alk_met','phisical_prop','samp_miner_mac','kepekt','samp_miner','samp_cl','samp_konz','mint_lit','esrt','faqta','samplet']; tb text;
  a float8[] := '{}'; b float8[] := '{}'; d float8;
begin
  for r in 1..rounds loop
    for m in 0..1 loop
      call bench_switch(m = 0);
      commit;
      for i in 1..per + 5 loop
        s := bench_fill();
        commit;
        t0 := clock_timestamp();
        foreach tb in array tabs loop
          execute format('delete from %I where sample_id = $1', tb) using s;
        end loop;
        commit;
        d := extract(epoch from clock_timestamp() - t0) * 1000;
        if i > 5 then if m = 0 then a := a || d; else b := b || d; end if; end if;
      end loop;
    end loop;
  end loop;
  call bench_switch(true);
  on_ms := (select percentile_cont(0.5) within group (order by x) from unnest(a) x);
  off_ms := (select percentile_cont(0.5) within group (order by x) from unnest(b) x);
  ratio := on_ms / off_ms;
end $$;

-- one insert of a delete's 19 history rows and nothing else, median
create or replace procedure bench_ins19(n int, inout ms float8 default 0) language plpgsql as $$
declare t0 timestamptz; a float8[] := '{}'; j jsonb;
begin
  select to_jsonb(s) into j from samplet s limit 1;
  if j is null then j := '{"sample_id": 1, "sample_name": "Bench", "mint_jel": 1, "locality_id": 0}'; end if;
  for i in 1..n loop
    t0 := clock_timestamp();
    insert into history (table_name, row_key, sample_id, owner_id, action, user_id, old_values)
    select 'met_elem', (100000 + i * 19 + g)::text, 100000 + i, case when g % 2 = 0 then g end, 'D', 1, j from generate_series(1, 19) g;
    a := a || extract(epoch from clock_timestamp() - t0) * 1000;
    commit;
  end loop;
  ms := (select percentile_cont(0.5) within group (order by x) from unnest(a) x);
end $$;
