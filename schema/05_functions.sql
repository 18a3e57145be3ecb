-- Server functions the program calls inside its statements.

-- Rights letters of a user (A to D); null for an unknown user, '' for one
-- without rights: both refuse the login.
create function jogok(p_user integer) returns text
language sql stable as $$
  select jog from users where user_id = p_user
$$;

-- A geological time unit with its enclosing units, outermost first:
-- "Phanerozoic / Mesozoic / Jurassic". A null or unknown key gives ''.
create function szulok(p_kor integer) returns text
language sql stable as $$
  with recursive up (kor_id, kor_nev, kor_papa, depth) as (
    select kor_id, kor_nev, kor_papa, 0 from korok where kor_id = p_kor
    union all
    select k.kor_id, k.kor_nev, k.kor_papa, up.depth + 1
    from korok k join up on k.kor_id = up.kor_papa
    where up.depth < 64                   -- a parent cycle ends here
  )
  select coalesce(string_agg(kor_nev, ' / ' order by depth desc), '') from up
$$;

-- Display name of a person: title, "last name, first name", middle initials,
-- with the names as typed (the sample search matches it with like '%...%').
create function szemely_ossznev(p_fokozat text, p_lastname text, p_firstname text, p_middle text)
returns text language sql immutable as $$
  select nullif(concat_ws(' ', nullif(btrim(p_fokozat), ''),
                          nullif(concat_ws(', ', nullif(p_lastname, ''), nullif(p_firstname, '')), ''),
                          nullif(btrim(p_middle), '')), '')
$$;

create function addszemelynev(p_nev_kod integer) returns text
language sql stable as $$
  select szemely_ossznev(fokozat, lastname, firstname, middle) from szemelyt where nev_kod = p_nev_kod
$$;

-- Display name of an institution.
create function addlabornev(p_labor_kod integer) returns text
language sql stable as $$
  select labor_nev from labort where labor_kod = p_labor_kod
$$;

-- Long texts handed to grids and exports as a plain character string.
create function texttochar(p text) returns varchar
language sql immutable as $$
  select p::varchar
$$;
