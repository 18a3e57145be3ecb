/*
 * Holds the shared message texts as inline constants in namespace msg, so one object per text
 * serves every file that includes it. Texts with %1 and %2 are filled with QString::arg where they
 * are shown; iniMissingWhere is built from iniMissing so the two open alike, and textTooLong
 * builds its text at call time from a field label.
 */
#pragma once
// The message catalogue: every text that more than one window shows. The texts
// are the program's own and are kept exactly, blanks and spelling included.
// "\r" starts a new line in the message window.

#include <QString>

namespace msg {

// %1 the database, %2 its LC_CTYPE
inline const QString ctypeNotUtf8 = QStringLiteral(
    "The database \"%1\" classifies characters by LC_CTYPE \"%2\", which is not a UTF-8 locale: the server does not "
    "upper-case accented letters, so searches for texts that contain them find nothing.\rAsk the administrator to "
    "create the database with a UTF-8 locale (for example hu_HU.UTF-8).");
inline const QString connectionBroken = QStringLiteral("The connection to database has been broken!");
inline const QString localityMissingProp = QStringLiteral("Property 'Locality' is missing!");
inline const QString countryMissingProp = QStringLiteral("Property 'Country' is missing!");
inline const QString genderEmpty = QStringLiteral("The compulsory field 'Gender' is empty!");
inline const QString firstNameMissing = QStringLiteral("First name is missing!");
inline const QString zipMissing = QStringLiteral("Zip code is missing!");
inline const QString streetMissing = QStringLiteral("Street/postal address is missing!");
inline const QString availabilityTypeMissing = QStringLiteral("The field 'Availability Type' is missing!");
inline const QString availabilityMissing = QStringLiteral("The compulsory field 'Availability' is missing!");
// The notice board asks this question before it deletes a message, and deletes only when the user
// agrees.
inline const QString confirmDelete = QStringLiteral("Are you sure to delete this record?");
inline const QString laboratoryNameMissing = QStringLiteral("The name of the laboratory is missing!");
inline const QString positionEmpty = QStringLiteral("A field 'Position' is empty!");
inline const QString recordSaved = QStringLiteral("The data record has been saved!");
inline const QString boundaryShapeEmpty = QStringLiteral("The field \"Boundary shape\" is empty!");
inline const QString recordExists = QStringLiteral("This record already exists!");
inline const QString fabricEmpty = QStringLiteral("The field 'Fabric' is empty!");
inline const QString fabricTypeEmpty = QStringLiteral("The field 'Fabric type' is empty!");
inline const QString colourEmpty = QStringLiteral("The field 'Colour' is empty!");
inline const QString methodEmpty = QStringLiteral("The field 'Method' is empty!");
inline const QString confirmSave = QStringLiteral("Are you sure to save the record?");
inline const QString recordLinked = QStringLiteral("This record cannot be deleted since it is linked to other table(s)!");
inline const QString localityNameMissing = QStringLiteral("The locality name is missing!");
inline const QString geologicalUnitMissing = QStringLiteral("The Geological Unit is missing!");
inline const QString continentMissing = QStringLiteral("The definition of continent is missing!");
inline const QString sampleNameMissing = QStringLiteral("The field 'Samplename is missing!");
// The "\r" puts the question on its own line in the message window; the blank before it is part of
// the kept text.
inline const QString saveBeforeMethodName = QStringLiteral("Before you assign a name to the method, you must save the data. \rDo you wish to save the record?");
inline const QString mineralEmpty = QStringLiteral("The field 'Mineral' is empty.");
inline const QString pictureEmpty = QStringLiteral("The field 'Picture' is empty!");
inline const QString nameMissing = QStringLiteral("Missing Name property!");
inline const QString elementEmpty = QStringLiteral("The field 'Element' is emty");
inline const QString isotopeEmpty = QStringLiteral("The field 'Isotop' is emty");
inline const QString saveBeforeMethodElement = QStringLiteral("Before you assign an element to the method, you must save the data. \rDo you wish to save the record?");
inline const QString artefactEmpty = QStringLiteral("The field 'Artefact' id empty!");
inline const QString titleAlreadyListed = QStringLiteral("This Title is already present in the list!");
inline const QString titleEmpty = QStringLiteral("The field 'Title' is empty!");
inline const QString lastNameEmpty = QStringLiteral("The field 'Last name' is empty!");
inline const QString passwordsDiffer = QStringLiteral("The two new  passwords are not equable!");
// iniMissing is also the opening of iniMissingWhere, so a change here changes both texts.
inline const QString iniMissing = QStringLiteral("Can't find the connection. ini file!");
// the warning above with the places the file was looked for (%1 the current folder's, %2 the configuration folder's)
inline const QString iniMissingWhere = iniMissing + QStringLiteral("\rIt was looked for as\r%1\rand as\r%2");
// a connection.ini that does not say where to connect (%1: the missing keys)
inline const QString iniSectionMissing = QStringLiteral("The connection.ini file has no [DataBase] section!");
// %1 takes the names of the keys the [DataBase] section lacks.
inline const QString iniKeysMissing = QStringLiteral("The [DataBase] section of connection.ini lacks: %1!");
inline const QString wrongLogin = QStringLiteral("The user name or the password is wrong, or doesn't exist!");
inline const QString noRight = QStringLiteral("You don't have the right to this procedure!");
inline const QString updateReplaceFailed = QStringLiteral("Hiba az Update során: az ideiglenes fájl nem tudta felülírni az indítófájlt!");
inline const QString atomicNumberEmpty = QStringLiteral("The field Atomic number is emty!");
inline const QString substanceEmpty = QStringLiteral("The field 'Substance' is emty! ");
inline const QString categoryEmpty = QStringLiteral("The field 'Category' is empty!");
inline const QString artNameEmpty = QStringLiteral("The field 'Art name' is empty! ");
inline const QString instituteEmpty = QStringLiteral("The field 'Institute' is empty!");
inline const QString saveBeforeInstitutionPerson = QStringLiteral("Before you assign a person to the Institution, you must save the data. \rDo you wish to save the record?");
inline const QString localityUpwardSelf = QStringLiteral("A Locality Upward nesting-je nem lehet saját maga!");
inline const QString saveBeforeLocalityName = QStringLiteral("Before you assign a name to the Locality, you must save the data. \rDo you wish to save the record?");
inline const QString saveBeforeArtefactName = QStringLiteral("Before you assign a name to the Artefact, you must save the data. \rDo you wish to save the record?");
inline const QString saveBeforeMetamorphicAge = QStringLiteral("Before you assign a Metamorphic age to the Geological Unit, you must save the data. \rDo you wish to save the record?");
inline const QString saveBeforeMeasurementName = QStringLiteral("Before you assign a name to the Measurement, you must save the data. \rDo you wish to save the record?");
inline const QString ageEmpty = QStringLiteral("The field 'Age' is empty!");
inline const QString geologicalUnitEmpty = QStringLiteral("The field 'Geological Unit' is empty!");
inline const QString ownChild = QStringLiteral("Nem lehet saját maga gyereke");
inline const QString measurementEmpty = QStringLiteral("The field 'Measurement' is empty!");
inline const QString idEmpty = QStringLiteral("The field 'ID' is empty!");
// an edit window or a page of the sample editor closing with changes not saved
inline const QString unsavedChanges = QStringLiteral("The changes in this window have not been saved.\rDo you wish to save them?");
// Unlike unsavedChanges, this names the page: %1 takes its title.
inline const QString unsavedPageChanges = QStringLiteral("The changes on the page \"%1\" have not been saved.\rDo you wish to save them?");
inline const QString homogenityEmpty = QStringLiteral("The field 'homogenous' or 'inhomogenous' is empty!");

// a statement stopped on the server (SQLSTATE 57014): at the user's request, or by
// the server's statement time limit; a transaction it ran in was rolled back
inline const QString statementCancelled =
    QStringLiteral("The database operation was cancelled before it finished: nothing of it has been saved.");
// Like statementCancelled, it tells the user that nothing of the operation was saved, since a
// transaction the statement ran in was rolled back.
inline const QString statementTimedOut = QStringLiteral(
    "The database operation took too long and the server stopped it: nothing of it has been saved.");
// while a statement runs long: the wait window's button
inline const QString cancelCaption = QStringLiteral("Cancel");

// a typed text longer than its column can hold (%1 the field's label, %2 the limit)
inline QString textTooLong(QString label, int limit)
{
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' '))) label.chop(1);
    // label is taken by value so trailing colons and blanks can be chopped from the copy: a form
    // label "Sample name: " appears as 'Sample name' in the text, and a label made only of colons
    // and blanks ends up empty.
    return QStringLiteral("The text of the field '%1' is too long: at most %2 characters can be stored.").arg(label).arg(limit);
}

}  // namespace msg
