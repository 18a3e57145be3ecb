-- Three samples for the export's golden files, with every group of the export
-- filled between them. Keys are given, so the files do not depend on sequences.
--  9001: everything, two analyses (one by an institute without country or city)
--  9002: a name and description full of what the formats must escape, an analysis
--        without method or institute, an article without journal, a chapter
--        without book, a mineral row without mineral
--  9003: the bare sample: no analyses, no literature, nothing hanging on it

insert into kontinentt (kont_kod, kont_name) values (9101, 'Europe (test)');
insert into orszagt (orszag_kod, orszag_nev) values (9101, 'Magyarország');
insert into varost (varos_kod, varos_nev) values (9101, 'Győr');
insert into localityt (locality_id, loc_name, region, orszag_kod, kont_kod, date_added, cen_lat, cen_lon,
                       min_lat, min_lon, max_lat, max_lon, geodat)
  values (9201, 'Úrkút, Csárda-hegy', 'Transdanubian Range', 9101, 9101, '2019-04-02', 47.0833, 17.65,
          47.08, 17.6, 47.09, 17.7, 'WGS84');
insert into labort (labor_kod, labor_nev, orszag_kod, varos_kod, iranyitosz, utca_hazsz)
  values (9301, 'Institute of Geology', 9101, 9101, '9026', 'Egyetem tér 1.'),
         (9302, 'Field laboratory', 0, 0, null, null);
insert into szemelyt (nev_kod, fokozat, lastname, firstname, orszag_kod, varos_kod)
  values (9401, 'Dr.', 'Kovács', 'Ödön', 0, 0);
insert into artefactt (art_id, art_name, labor_id, width, length, depth, weight, tip_mat, tip_age, dateadd)
  values (9501, 'Polished axe', 9301, 4.5, 12, 2.25, 310.5, 'greenstone', 'Neolithic', '2020-01-15');
insert into colort (color_id, color_name) values (9601, 'greyish green');
insert into boundt (bound_id, bound_name) values (9601, 'sharp (test)');
insert into fabrict (fabric_id, fabric_name) values (9601, 'porphyric (test)');
insert into fabtypet (fabtype_id, fabtype_name) values (9601, 'massive (test)');
insert into jarulekt (jarulek_kod, jarulek_nev) values (9701, 'quartz (test)'), (9702, 'calcite (test)');
insert into metodt (metod_id, metod_name) values (9801, 'XRF (test)');
insert into elemt (elem_kod, elem_inev, oxidos, elem_nev) values (9901, 'SiO_2_ (test)', 'O', 'SiO2 (test)'),
                                                               (9902, 'Al_2_O_3_ (test)', 'O', 'Al2O3 (test)');
insert into konzt (konz_id, konz_nev) values (9951, 'Paraloid B-72 (test)'), (9952, 'Primal AC-33 (test)');
insert into journalt (journal_id, journal_name) values (9961, 'Acta Geologica (test)');
insert into litt (lit_id, fajta, title, authors, editors, mnemonic, keywords, abstract, jb_id, volume, band, page, year,
                  publisher, placeofp, year_k, web, doi, url)
  values (9971, 2, 'Manganese ores', 'Kovács Ö.', null, 'Kovács 1999', 'Mn; ore', 'First line' || chr(13) || chr(10) || 'second line',
          9961, '12', '3', '45-67', '1999', null, null, null, null, '10.1000/a1', 'http://example.org/a1'),
         (9972, 1, 'Rocks of the Bakony', 'Nagy B.', 'Kis C.', 'Nagy 2005', 'Bakony', null, 0, null, null, null, null,
          'Akadémiai', 'Budapest', '2005', null, null, null),
         (9973, 4, 'Cherts', 'Tóth D.', null, 'Tóth 2005', 'chert', null, 9972, null, null, '10-20', null,
          null, null, null, null, null, null),
         (9974, 3, 'Field report', 'Szabó E.', null, 'Szabó 2010', null, 'Report', 0, null, null, null, null,
          null, null, null, 'Archive text', null, null),
         (9975, 2, 'Orphan article', 'Lone A.', null, 'Lone 2001', null, null, 0, '1', null, null, '2001',
          null, null, null, null, null, null),
         (9976, 4, 'Orphan chapter', 'Lone B.', null, 'Lone 2002', null, null, 0, null, null, '5', null,
          null, null, null, null, null, null);

insert into samplet (sample_id, sample_name, mint_jel, short_d, date_of_sam, locality_id, art_id, tnev_kod, tlabor_kod,
                     sznev_kod, szlabor_kod, color_id, bound_id, fabric_id, fabtype_id, mgs, d13c, d18o, sr87, caco3,
                     letre_user, letre_date)
  values (9001, 'Úrkút-1', 1, 'wet; weathered', '2021-06-30', 9201, 9501, 9401, 9301, 9401, 9301,
          9601, 9601, 9601, 9601, 0.25, -1.5, 2.75, 0.70812, 88, null, '2024-03-05 10:20:30'),
         (9002, 'Bakony "Lóczy" & <2>', 2, '  first line' || chr(13) || chr(10) || 'second; ő ű € δ ' || chr(7) || 'end  ',
          null, 0, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
          '2024-03-05 10:20:30'),
         (9003, 'Plain', 3, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
          null, null, null, '2024-03-05 10:20:30');

insert into esrt (sample_id, gain, h, dolom, tot6, spli, integr, spread, w, stdinten, stdinteg, stdw, stdspli, stdsprea,
                  intens, integr2, spli2, w2, spread2, odour, colour2, stdcol)
  values (9001, 1.5, 2, 0.1, 6, 3.5, 1200, 0.75, 9.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1e-05, 12.5);
insert into faqta (sample_id, n100, mgs100, mga100, n99, mgs99, mga99, mmgs100, mmga100, mmgs99, mmga99, smgs100,
                   smga100, smgs99, smga99, mgs1mgs9, mga1mga9, aga, roa, dbox, sdbox, coefbox)
  values (9001, 100, 0.3, 0.4, 99, 0.29, 0.39, 0.5, 0.6, 0.49, 0.59, 0.1, 0.2, 0.11, 0.21, 1.5, 2.5, 30, 0.8, 1.25,
          0.05, 0.9);
insert into phisical_prop (sample_id, density, comp_stren, bending, abrasion, water_abs, modofel)
  values (9001, 2.65, 180, 15.5, 0.3, 0.45, 65000);
insert into alk_met (alkmet_id, sample_id, met_id, labor_kod, external_id, date)
  values (9811, 9001, 9801, 9301, 'A-1', '2022-02-01'),
         (9812, 9001, 9801, 9302, 'A-2', null),
         (9813, 9002, null, null, null, null);
insert into met_elem (alkmet_id, elem_kod, sample_id, ertek)
  values (9811, 9901, 9001, 51.2), (9811, 9902, 9001, 14.75), (9812, 9901, 9001, 1e-05), (9813, 9902, 9002, 3);
insert into samp_miner (sample_id, jarulek_kod, ertek, pertek) values (9001, 9701, '++', 35.5);
insert into samp_miner_mac (sample_id, jarulek_kod, ertek, pertek) values (9001, 9702, '+', null),
                                                                         (9002, null, '+-', 1.5);
insert into samp_cl (sample_id, jarulek_kod, ertek, pertek) values (9001, 9702, '+++', 2);
insert into samp_konz (sample_id, konz_id) values (9001, 9951), (9002, 9952);
insert into mint_lit (sample_id, lit_id, type) values (9001, 9971, 1), (9001, 9971, 2), (9001, 9972, 1),
                                                     (9001, 9973, 1), (9001, 9974, 1), (9002, 9975, 1),
                                                     (9002, 9976, 1);
