-- Indexes for the sample search on a large collection. The search joins the
-- locality on samplet's generated reference column (locality_id_ref, whose index
-- serves the server's check too), compares dates and values by range, matches the
-- external id anywhere in the text and tests one element's values per analysis;
-- each gets an index that serves exactly that form.

-- samplet's (date of sampling, MGS, d13C, d18O, CaCO3, Sr87): where
-- given, in 94_upgrade.sql

create index alk_met_date on alk_met (date);
create index alk_met_external_id_trgm on alk_met using gin (external_id gin_trgm_ops);

-- one element's values answered from the index alone; it serves every lookup
-- by element, so the single-column index goes
create index met_elem_elem_ertek on met_elem (elem_kod, ertek) include (alkmet_id);
drop index met_elem_elem;
