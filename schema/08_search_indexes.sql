-- Indexes for the sample search on a large collection. The search joins the
-- locality on samplet.locality_id itself (not the generated reference column),
-- compares dates and values by range, matches the external id anywhere in the
-- text and tests one element's values per analysis; each gets an index that
-- serves exactly that form.

create index samplet_locality_id on samplet (locality_id);
create index samplet_date_of_sam on samplet (date_of_sam);
create index samplet_mgs on samplet (mgs);
create index samplet_d13c on samplet (d13c);
create index samplet_d18o on samplet (d18o);
create index samplet_caco3 on samplet (caco3);
-- sr87: where given, in 94_upgrade.sql

create index alk_met_date on alk_met (date);
create index alk_met_external_id_trgm on alk_met using gin (external_id gin_trgm_ops);

-- one element's values answered from the index alone; it serves every lookup
-- by element, so the single-column index goes
create index met_elem_elem_ertek on met_elem (elem_kod, ertek) include (alkmet_id);
drop index met_elem_elem;
