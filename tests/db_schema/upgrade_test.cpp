// An existing database brought up to date by `schema-load --again`: the database
// is first taken back to the form of the first installations (without what the
// schema gained since: the import's columns and tables, the external identifier,
// saved searches, the history and the change sets), with an import of the time
// listed in its own table; after the load again it holds what a new database
// holds, and the program's statements that use the new objects work.

#include "core/history/changesets.h"
#include "fixture.h"
#include "samples/batch/batch_run.h"
#include "samples/list/samplet2_sql.h"
#include "samples/search/saved_search.h"
#include "samples/search/search_sql.h"

#include <gtest/gtest.h>
#include <QProcess>

using schema_test::SchemaTest;

namespace {

// What the schema gained after the first installations, taken away again.
// Between the two stood a form of the import whose batch had no transaction id
// and listed its rows in import_row.
const char* const olderForm = R"sql(
do $$ declare t record; begin
  for t in select tgrelid::regclass as rel, tgname from pg_trigger where tgname like 'history\_%' loop
    execute format('drop trigger %I on %s', t.tgname, t.rel);
  end loop;
  for t in select oid::regprocedure as f from pg_proc
           where pronamespace = 'public'::regnamespace and (proname like 'history%' or proname = 'change_set_restore') loop
    execute format('drop function %s cascade', t.f);
  end loop;
end $$;
drop table change_set, history, saved_search, import_mapping;
drop function sample_text_sync() cascade;
drop table sample_text;
do $$ declare c text; begin
  -- every index on one column where given was one over all samples
  foreach c in array array['locality:locality_id_ref', 'ral:ral_id', 'sr87:sr87', 'geo:geo_id', 'art:art_id', 'tnev:tnev_kod',
                           'tlabor:tlabor_kod', 'sznev:sznev_kod', 'szlabor:szlabor_kod', 'color:color_id', 'munsell:munsell_id',
                           'bound:bound_id', 'fabric:fabric_id', 'fabtype:fabtype_id',
                           'date_of_sam:date_of_sam', 'mgs:mgs', 'd13c:d13c', 'd18o:d18o', 'caco3:caco3'] loop
    execute format('drop index samplet_%s_given', split_part(c, ':', 1));
    execute format('create index samplet_%s on samplet (%I)', split_part(c, ':', 1), split_part(c, ':', 2));
  end loop;
end $$;
-- and the search's own index of the locality
create index samplet_locality_id on samplet (locality_id);
create index samplet_name_trgm on samplet using gin (upper(sample_name) gin_trgm_ops);
create index samplet_description_trgm on samplet using gin (upper(description) gin_trgm_ops);
drop function loc_tree(text, text, text, text), ext_ident_key(text) cascade;
alter table samplet drop column import_batch, drop column ext_ident;
alter table alk_met drop column import_batch;
alter table met_elem drop column import_batch;
alter table import_batch drop column xact_id;
create table import_row (
  batch_id integer not null references import_batch on delete cascade,
  tabla    text not null check (tabla in ('samplet', 'alk_met')),
  row_id   integer not null,
  written  text not null,
  primary key (batch_id, tabla, row_id)
);
)sql";

// Every column, key, index, function, trigger and right of the public schema, one
// line each (bodies by their md5), so that two databases can be compared.
const char* const catalogSql = R"sql(
select string_agg(x, E'\n' order by x) from (
  select format('column %s.%s %s %s %s', c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull,
                pg_get_expr(d.adbin, d.adrelid)) as x
  from pg_attribute a join pg_class c on c.oid = a.attrelid
  left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
  where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'v') and a.attnum > 0 and not a.attisdropped
  union all
  select 'index ' || pg_get_indexdef(indexrelid) from pg_index i join pg_class c on c.oid = i.indrelid
  where c.relnamespace = 'public'::regnamespace
  union all
  select format('constraint %s %s %s', conrelid::regclass, conname, pg_get_constraintdef(oid))
  from pg_constraint where connamespace = 'public'::regnamespace
  union all
  select format('function %s %s %s %s', oid::regprocedure, md5(prosrc), prosecdef, proacl)
  from pg_proc where pronamespace = 'public'::regnamespace
  union all
  select 'trigger ' || pg_get_triggerdef(oid) from pg_trigger where not tgisinternal
  union all
  select format('rights %s %s', relname, relacl) from pg_class where relnamespace = 'public'::regnamespace
) catalog
)sql";

void loadAgain(const QString& database)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(testing_support::sourcePath(QStringLiteral("scripts/schema-load")), {QStringLiteral("--again"), database});
    ASSERT_TRUE(p.waitForFinished(180000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

}  // namespace

TEST_F(SchemaTest, AnOlderDatabaseLoadedAgainHoldsWhatANewOneHoldsAndTheProgramWorksOnIt)
{
    testing_support::TestDatabase fresh;
    const QString expected = [&] {
        auto c = fresh.connectAdmin();
        return c->open(QString::fromLatin1(catalogSql)).text(0, 0);
    }();
    // an import of the time, its sample and analysis listed in import_row
    const QString imported = arrange(QStringLiteral("insert into samplet (sample_name, mint_jel, locality_id, letre_user) values ('imported', 1, 0, 1) returning sample_id"));
    const QString analysis = arrange(QStringLiteral("insert into alk_met (sample_id, met_id) values (%1, 1) returning alkmet_id").arg(imported));
    arrange(QStringLiteral("insert into met_elem (alkmet_id, elem_kod, sample_id, ertek) values (%1, 14, %2, 50)").arg(analysis, imported));
    admin().exec(QString::fromLatin1(olderForm));
    const QString batch = arrange(QStringLiteral("insert into import_batch (kind, file_name, checksum) values ('S', 'old.csv', 'x') returning batch_id"));
    arrange(QStringLiteral("insert into import_row values (%1, 'samplet', %2, ''), (%1, 'alk_met', %3, '')").arg(batch, imported, analysis));

    loadAgain(database->name());
    EXPECT_EQ(arrange(QString::fromLatin1(catalogSql)), expected);
    // the old import's rows carry its batch; its own list is gone
    EXPECT_EQ(arrange(QStringLiteral("select concat_ws(',', (select import_batch from samplet where sample_id = %1),"
                                     " (select import_batch from alk_met where alkmet_id = %2),"
                                     " (select import_batch from met_elem where alkmet_id = %2), to_regclass('import_row'))")
                          .arg(imported, analysis)),
              QStringLiteral("%1,%1,%1").arg(batch));
    // loading it again once more changes nothing
    loadAgain(database->name());
    EXPECT_EQ(arrange(QString::fromLatin1(catalogSql)), expected);

    // the program's statements on the new objects, as the program's account
    loginAs(QStringLiteral("admin"));
    db::Connection& c = dm->conn();
    EXPECT_EQ(c.open(samples::sampleListSql(QStringLiteral("sample_id desc"))).rowCount(), 1);
    EXPECT_EQ(outcome(QStringLiteral("update samplet set ext_ident = 'AB 12' where sample_id = ") + imported), QStringLiteral("accepted"));
    const QString other = c.open(QStringLiteral("insert into samplet (sample_name, mint_jel, locality_id) values ('other', 1, 0) returning sample_id")).text(0, 0);
    outcome(QStringLiteral("update samplet set ext_ident = 'ab12' where sample_id = ") + other);
    EXPECT_EQ(lastState, QStringLiteral("23505")) << "one identifier, case and blanks aside, once";
    // the texts of the samples of before are searched as a new sample's are
    for (const QString& name : {QStringLiteral("imported"), QStringLiteral("other")})
        EXPECT_EQ(c.open(QStringLiteral("select count(*) from sample_text where upper(sample_name) like %1")
                             .arg(samples::search::containsPattern(name.toUpper())))
                      .text(0, 0),
                  QStringLiteral("1"))
            << name.toStdString();
    EXPECT_EQ(c.open(QStringLiteral("select count(*) from sample_text where upper(ext_ident) like '%AB 1%'")).text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(c.open(QStringLiteral("select count(*) from upwar_list('', '', '', '')")).text(0, 0),
              c.open(QStringLiteral("select count(*) from localityt")).text(0, 0));

    c.open(samples::search::insertSql, {{QStringLiteral("name"), QStringLiteral("weekly")},
                                        {QStringLiteral("owner"), dm->current_user_id},
                                        {QStringLiteral("criteria"), QStringLiteral("{}")},
                                        {QStringLiteral("user"), dm->current_user_id}});
    EXPECT_EQ(c.open(samples::search::listSql, {{QStringLiteral("user"), dm->current_user_id}}).text(0, QStringLiteral("search_name")),
              QStringLiteral("weekly"));

    // a batch edit writes its change set and history, and its undo takes it back
    samples::BatchRule rule;
    rule.field = QStringLiteral("geo_id");
    rule.key = arrange(QStringLiteral("insert into geo_un (geo_nev) values ('Bulk unit') returning geo_id"));
    EXPECT_EQ(samples::batchApply(c, rule, QStringLiteral("Bulk unit"), {imported.toInt(), other.toInt()}, samples::batchUser()), 2);
    const QString x = arrange(QStringLiteral("select xact_id::text from change_set where kind = 'batch'"));
    EXPECT_EQ(arrange(QStringLiteral("select count(*) from history where xact_id = '%1'").arg(x)), QStringLiteral("2"));
    EXPECT_EQ(core::restoreChangeSet(c, x, core::Restore::Undo, false).restored, 2);
    EXPECT_EQ(arrange(QStringLiteral("select count(*) from samplet where geo_id is null")), QStringLiteral("2"));
    EXPECT_FALSE(c.transactionAborted());
}
