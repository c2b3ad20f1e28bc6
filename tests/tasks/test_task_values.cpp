// The values a task keeps beyond a run: "Vars.ini" and saved task files.

#include "TaskTestSupport.h"

#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/Errors.h"
#include "tasks/IniFile.h"
#include "tasks/TaskFile.h"

#include <QtEndian>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {

using TTaskValues = TTaskFixture;

// Task file records written by hand.
struct TRecords {
    // Bytes accumulate here. Each builder call appends one record and returns the builder, so a
    // whole file is written as one chain ending in .B.
    QByteArray B;
    // The record code goes low byte first, as two bytes: Code(0x0102) appends 02 01.
    TRecords &Code(quint16 ACode)
    {
        B.append(char(ACode & 0xFF)).append(char(ACode >> 8));
        return *this;
    }
    TRecords &Byte(quint8 AValue)
    {
        // A byte record is code 0x11 and then the value: Byte(3) gives 11 00 03, three bytes in
        // all.
        Code(0x11).B.append(char(AValue));
        return *this;
    }
    TRecords &Int(qint32 AValue)
    {
        // An int record is code 0x03 and then four little-endian bytes of the two's complement
        // value: Int(-1) gives 03 00 ff ff ff ff.
        Code(0x03);
        const quint32 U = quint32(AValue);
        for (int I = 0; I < 4; ++I)
            B.append(char((U >> (8 * I)) & 0xFF));
        return *this;
    }
    TRecords &Double(double AValue)
    {
        Code(0x05);
        quint64 U;
        // The IEEE bits are copied through memcpy and then shifted out low byte first. The record
        // is little-endian on any host and is ten bytes long with its code.
        std::memcpy(&U, &AValue, 8);
        for (int I = 0; I < 8; ++I)
            B.append(char((U >> (8 * I)) & 0xFF));
        return *this;
    }
    TRecords &Str(const QString &AText)
    {
        // A string record is code 0x0102 and a 32-bit count of UTF-16 units, not bytes, then two
        // bytes per unit. Str("Alg\\ex.vac") takes 2 + 4 + 10·2 = 26 bytes, and Str("abc") gives
        // 02 01 03 00 00 00 61 00 62 00 63 00.
        Code(0x0102);
        const quint32 N = quint32(AText.size());
        for (int I = 0; I < 4; ++I)
            B.append(char((N >> (8 * I)) & 0xFF));
        for (QChar C : AText)
            B.append(char(C.unicode() & 0xFF)).append(char(C.unicode() >> 8));
        return *this;
    }
};

// Two inputs, one older-norm concrete and one reinforcement.
void SaveExample(const QString &AFile)
{
    // The exact bytes this algorithm produces are spelled out record by record in TaskFileToBytes'
    // test below. Changing these inputs or materials changes that expected sequence.
    TAlgBuilder A;
    A.Input("b", "0.3", "м", "Довжина");
    A.Input("N", "25", "кН", "Сила");
    A.Material(mtConcrete);
    A.Material(mtArmature);
    A.Action("x=b*N", "Момент");
    A.Save(AFile);
}

void WriteBytes(const QString &AFileName, const QByteArray &ABytes)
{
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed write.
    ASSERT_TRUE(WriteFileBytes(AFileName, ABytes)) << AFileName.toStdString();
}

} // namespace

TEST_F(TTaskValues, InputsAreSharedByNameAndTypeAndOtherKeysStay)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Input("k", "1.5", "", "Коефіцієнт");
    A.Save("a.vac");
    TAlgBuilder B;
    B.Input("h", "300", "мм", "Довжина");
    B.Input("k", "7", "кН", "Сила"); // same name, other type: not shared
    B.Input("z", "1", "", "Коефіцієнт");
    B.Save("b.vac");

    // b saves first and a second. z only survives if a's save keeps keys it does not itself own.
    auto TB = Open("b.vac");
    TB->Vars().GetVar("z")->SetValueCi(42);
    TB->SaveInVars();
    auto TA = Open("a.vac");
    TA->Vars().GetVar("h")->SetValueCi(0.75);
    TA->SaveInVars();

    auto TB2 = Open("b.vac");
    // h has the same name and the same type in both, so b reads a's 0.75 m (750 мм) instead of its
    // own 300 мм.
    EXPECT_DOUBLE_EQ(TB2->Vars().GetVar("h")->ValueCi(), 0.75);
    EXPECT_DOUBLE_EQ(TB2->Vars().GetVar("k")->ValueCi(), 7000); // its own default
    EXPECT_DOUBLE_EQ(TB2->Vars().GetVar("z")->ValueCi(), 42);   // kept through a's save

    // The file is code page 1251, "key=value".
    const QByteArray Ini = VarsIni();
    // The value goes in one section and the type in another, both under the key h. The type text
    // must be in CP1251 bytes, and its UTF-8 form must be absent.
    EXPECT_TRUE(Ini.contains("h=0.75")) << Ini.toStdString();
    EXPECT_TRUE(Ini.contains("h=" + ToCP1251("Довжина")));
    EXPECT_FALSE(Ini.contains(QString("Довжина").toUtf8()));
}

TEST_F(TTaskValues, StoredValuesThatDoNotFitAreIgnored)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Input("b", "200", "мм", "Довжина");
    A.Input("H", "1", "м", "Довжина");
    A.Save("a.vac");
    // Written by hand, in UTF-8: another type for h, a value that is no
    // number for b, and "H" is another key than "h".
    WriteBytes(VarsIniFileName(), QString("[InVars]\nh=2\nb=abc\nH=3,5\n[InVarsType]\n"
                                          "h=Сила\nb=Довжина\nH=Довжина\n")
                                      .toUtf8());
    auto T = Open("a.vac");
    // The stored type Сила differs from h's Довжина, so the default 500 мм stays, which is 0.5 in
    // SI.
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("h")->ValueCi(), 0.5);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("b")->ValueCi(), 0.2);
    // The comma decimal is accepted, and the key match is case-sensitive: H takes 3.5, while h and
    // b fall back.
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("H")->ValueCi(), 3.5);
}

TEST_F(TTaskValues, StoredValuesThatAreNoFiniteNumbersKeepTheDefaultWithAMessage)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Input("b", "200", "мм", "Довжина");
    A.Input("k", "2", "", "Коефіцієнт");
    A.Save("a.vac");
    WriteBytes(VarsIniFileName(), QString("[InVars]\nh=inf\nb=nan\nk=1e999\n[InVarsType]\n"
                                          "h=Довжина\nb=Довжина\nk=Коефіцієнт\n")
                                      .toUtf8());
    auto T = Open("a.vac");
    // inf, nan and 1e999, which overflows to infinity, are each rejected, and each input keeps its
    // default.
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("h")->ValueCi(), 0.5);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("b")->ValueCi(), 0.2);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("k")->ValueCi(), 2);
    // There is one message per rejected value, in file order, so the first one names h.
    ASSERT_EQ(Messages.SoftErrors.size(), 3);
    EXPECT_TRUE(Messages.SoftErrors[0].contains("\"h\"")) << Messages.SoftErrors[0].toStdString();
    // A value set otherwise (the inspector, a task file) is checked before
    // any run: the run does not start, and the message names the variable.
    T->Vars().GetVar("b")->SetValueCi(std::numeric_limits<double>::infinity());
    try {
        T->Calc();
        FAIL() << "no error";
    } catch (const EInputCheckError &E) {
        EXPECT_TRUE(E.Message().contains("\"b\" не є скінченним числом")) << E.what();
    }
}

TEST_F(TTaskValues, AValuesFileWithANulByteIsNeitherReadNorWrittenOver)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Save("a.vac");
    // The literal holds a NUL inside it. sizeof − 1 drops only the terminating one, so the junk
    // after it is written too.
    static const char Raw[] = "[InVars]\nh=0.7\0junk\nb=0.3\n[InVarsType]\nh=Довжина\n";
    const QByteArray Damaged(Raw, sizeof(Raw) - 1);
    WriteBytes(VarsIniFileName(), Damaged);
    try {
        Open("a.vac");
        FAIL() << "no error";
    } catch (const EStreamError &E) {
        // 14 bytes precede the NUL ("[InVars]\n" is 9 and "h=0.7" is 5), so the expected position
        // 15 counts from 1.
        EXPECT_TRUE(E.Message().contains("нульовий байт на позиції 15")) << E.what();
    }
    TAlgBuilder B;
    B.Input("z", "1", "", "Коефіцієнт");
    B.Save("b.vac");
    // The task is built directly rather than through Open, so Vars.ini has not been read yet. The
    // save itself must still detect the NUL and refuse, leaving the file byte for byte as it was.
    TAlgorithmTask T(ResolveProgramPath("Alg/b.vac")); // nothing read yet
    T.Prepare();
    EXPECT_THROW(T.SaveInVars(), EStreamError);
    EXPECT_EQ(VarsIni(), Damaged);
}

// The reset before a run reads the inputs back from "Vars.ini"; after a write
// that failed, the file holds older values and must not undo the user's.
TEST_F(TTaskValues, AnUnwritableValuesFileDoesNotUndoTheInputsAtTheReset)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Save("a.vac");
    auto T = Open("a.vac");
    T->Vars().GetVar("h")->SetValueCi(0.1);
    T->SaveInVars();
    // Read-only permissions make the next SaveInVars fail after h = 0.1 was already stored in the
    // file.
    ASSERT_TRUE(QFile::setPermissions(VarsIniFileName(), QFile::ReadOwner | QFile::ReadGroup));
    T->Vars().GetVar("h")->SetValueCi(0.7);
    EXPECT_THROW(T->SaveInVars(), EStreamError);
    // The file still says 0.1. The reset must keep the user's 0.7, because the last write did not
    // succeed.
    T->ResetTask();
    EXPECT_DOUBLE_EQ(double(T->Vars().GetVar("h")->ValueCi()), 0.7);
    // Once the file takes them again, it is the file that is read.
    ASSERT_TRUE(QFile::setPermissions(VarsIniFileName(), QFile::ReadOwner | QFile::WriteOwner));
    T->SaveInVars();
    T->Vars().GetVar("h")->SetValueCi(0.2);
    // This time the write succeeded, so the reset reads 0.7 back from the file and discards the
    // unsaved 0.2.
    T->ResetTask();
    EXPECT_DOUBLE_EQ(double(T->Vars().GetVar("h")->ValueCi()), 0.7);
}

TEST_F(TTaskValues, APipeAsTheValuesFileIsRefusedNotWaitedOn)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Save("a.vac");
    // A named pipe stands at the Vars.ini path. Opening it for reading would block until some
    // writer appeared, so Open is expected to throw instead of waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(VarsIniFileName()).constData(), 0600), 0);
    EXPECT_THROW(Open("a.vac"), EStreamError);
}

TEST_F(TTaskValues, MaterialsAreStoredAndABadStoredChoiceKeepsTheDefault)
{
    TAlgBuilder A;
    A.Material(mtConcrete);
    A.Material(mtArmature);
    A.Material(mtDSTUArmature);
    A.Material(mtDSTUConcrete);
    A.Save("m.vac");
    {
        auto T = Open("m.vac");
        TConClass *C = GetConClass(T->Vars(), 0);
        C->SetConType(ctLite);
        C->SetDensytyType(1400);
        C->SetConClass("B20");
        GetArmClass(T->Vars(), 1)->SetClassName("A500C d8-22");
        GetSimpleMatClasses(T->Vars(), 2)->SetClassName("C30/35");
        T->SaveInVars();
    }
    const QByteArray Ini = VarsIni();
    // The concrete gets its own section, Con0, with ConClass written before HardeningType. The
    // other classes are keys named by class type and index, and unchanged ones are written too,
    // such as A-III at its default.
    EXPECT_TRUE(Ini.contains("[Con0]\nConClass=B20\nHardeningType=")) << Ini.toStdString();
    EXPECT_TRUE(Ini.contains("TDSTUArmClass1=A500C d8-22"));
    EXPECT_TRUE(Ini.contains("TDSTUConClass0=C30/35"));
    EXPECT_TRUE(Ini.contains("TArmClass0=A-III"));
    {
        auto T = Open("m.vac");
        const TConClass *C = GetConClass(T->Vars(), 0);
        EXPECT_EQ(C->ConType(), ctLite);
        EXPECT_EQ(C->DensytyType(), 1400);
        EXPECT_EQ(C->ConClass(), "B20");
        EXPECT_EQ(GetArmClass(T->Vars(), 1)->MatClass(), "A500C d8-22");
        EXPECT_EQ(GetSimpleMatClasses(T->Vars(), 2)->MatClass(), "C30/35");
    }
    // A class name edited by hand that no table knows leaves the default.
    TIniFile Edit(VarsIniFileName());
    // A-VII and B2.5 are names no class table holds. They are written straight into the file to
    // bypass the setters' checks.
    Edit.WriteString("Mat", "TArmClass0", "A-VII");
    Edit.WriteString("Con0", "ConClass", "B2.5");
    Edit.UpdateFile();
    auto T = Open("m.vac");
    EXPECT_EQ(GetArmClass(T->Vars(), 0)->MatClass(), "A-III");
    // The concrete keeps its class, with the values of the stored type and mark.
    const TConClass *C = GetConClass(T->Vars(), 0);
    // The unknown name falls back to B25, not to the B20 saved earlier. The lite type and density
    // still come from the file, and Eb is checked at the value for that combination.
    EXPECT_EQ(C->ConClass(), "B25");
    EXPECT_EQ(C->ConType(), ctLite);
    EXPECT_DOUBLE_EQ(C->Eb()->ValueCi(), 14.5e9);
}

TEST_F(TTaskValues, AFailedWriteIsReportedAndLeavesTheFileAsItWas)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Save("a.vac");
    auto T = Open("a.vac");
    T->SaveInVars();
    const QByteArray Before = VarsIni();
    // A folder standing where the temporary file would go makes the write fail.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Vars.ini$"));
    T->Vars().GetVar("h")->SetValueCi(9);
    EXPECT_THROW(T->SaveInVars(), EStreamError);
    EXPECT_EQ(VarsIni(), Before);
    // Saving a task file over Vars.ini must fail the same way, and leave the values file
    // unchanged.
    EXPECT_THROW(SaveTaskFile(Dir.path() + "/Vars.ini", "Alg\\a.vac", *T), EStreamError);
    EXPECT_EQ(VarsIni(), Before);
}

TEST_F(TTaskValues, TaskFileOfTheExampleHasTheDocumentedBytes)
{
    SaveExample("ex.vac");
    auto T = Open("ex.vac");
    const QByteArray Expected = TRecords()
                                    .Byte(3)
                                    .Str("Alg\\ex.vac")
                                    .Double(0.3)
                                    .Double(25000)
                                    .Byte(0)
                                    .Byte(0)
                                    .Int(-1)
                                    .Str("B25")
                                    .Str("A-III")
                                    .B;
    // Hex on both sides makes a mismatch print as readable byte pairs.
    EXPECT_EQ(TaskFileToBytes("Alg\\ex.vac", *T).toHex(), Expected.toHex());

    // A task with only DSTU materials stores its inputs and its DSTU
    // reinforcement, which is reinforcement; DSTU concrete is not stored.
    TAlgBuilder D;
    D.Input("b", "0.3", "м", "Довжина");
    D.Material(mtDSTUConcrete);
    D.Material(mtDSTUArmature);
    D.Save("d.vac");
    auto TD = Open("d.vac");
    // Only the one input and the reinforcement class follow the head. The second material adds no
    // record, unlike the four concrete records of the example.
    EXPECT_EQ(TaskFileToBytes("Alg\\d.vac", *TD).toHex(),
              TRecords().Byte(3).Str("Alg\\d.vac").Double(0.3).Str("A400C").B.toHex());
}

TEST_F(TTaskValues, TaskFileRoundTripReplacesAnOldFileAndRestoresTheValues)
{
    SaveExample("ex.vac");
    const QString File = Dir.path() + "/t.ksv";
    // A larger file stands in the way. A round trip that only overwrote from the start would leave
    // trailing x bytes, which opening would then misread.
    WriteBytes(File, QByteArray(4096, 'x'));
    {
        auto T = Open("ex.vac");
        T->Vars().GetVar("b")->SetValueCi(0.45);
        TConClass *C = GetConClass(T->Vars(), 0);
        C->SetHardeningType(htStrem);
        C->SetConClass("B30");
        GetArmClass(T->Vars(), 0)->SetClassName("A-II");
        SaveTaskFile(File, T->Path(), *T);
    }
    bool Closed = false;
    TOpenedTaskFile Opened = OpenTaskFile(File, [&] { Closed = true; });
    // The callback runs when the task opens. It stays uncalled below whenever no task is created.
    EXPECT_TRUE(Closed);
    ASSERT_TRUE(Opened.Task);
    EXPECT_TRUE(Opened.Error.isEmpty()) << Opened.Error.toStdString();
    EXPECT_EQ(Opened.AlgorithmPath, "Alg\\ex.vac");
    TAlgorithmTask &T = *Opened.Task;
    EXPECT_EQ(T.Path(), "Alg\\ex.vac");
    EXPECT_DOUBLE_EQ(T.Vars().GetVar("b")->ValueCi(), 0.45);
    EXPECT_EQ(GetConClass(T.Vars(), 0)->HardeningType(), htStrem);
    EXPECT_EQ(GetConClass(T.Vars(), 0)->ConClass(), "B30");
    EXPECT_EQ(GetArmClass(T.Vars(), 0)->MatClass(), "A-II");
}

TEST_F(TTaskValues, DamagedTaskFilesAreClearErrorsAndKeepWhatWasRead)
{
    SaveExample("ex.vac");
    const QString File = Dir.path() + "/t.ksv";
    // The head is 3 + 26 = 29 bytes, so after one Double the file ends at position 39, counted
    // from 0.
    const TRecords Head = TRecords().Byte(3).Str("Alg\\ex.vac");
    const struct {
        const char *Case;
        QByteArray Bytes;
        double B;        // the first input afterwards
        // Only a file that stops cleanly between records counts as ended early. A cut inside a
        // record is an error.
        bool EndedEarly; // as a file of an older version of the algorithm
        const char *Message;
    } Cases[] = {
        {"ends after one input", TRecords(Head).Double(0.7).B, 0.7, true,
         "Файл задачі закінчився раніше, ніж значення задачі (позиція 39)"},
        {"ends inside a record", TRecords(Head).Double(0.7).B + QByteArray("\x05\x00\x01", 3), 0.7,
         false, "Помилка читання даних: файл обрізаний або пошкоджений (позиція 41)"},
        {"text where a number belongs", TRecords(Head).Str("abc").B, 0.3, false,
         "Файл пошкоджено: значення з кодом типу 258 («abc») не можна перетворити на дійсне "
         "число"},
        {"string longer than the file",
         TRecords(Head).Double(0.7).Double(1).Byte(0).Byte(0).Int(-1).B +
             QByteArray::fromHex("0201ffffff7f4100"),
         0.7, false,
         "Файл пошкоджено: довжина рядка 2147483647 більша за решту даних (2 байт) у "
         "позиції 63"},
        {"concrete type outside the table", TRecords(Head).Double(0.7).Double(1).Byte(9).B, 0.7,
         false, "Файл задачі пошкоджено: тип бетону 9 не існує"},
        {"class no table knows",
         TRecords(Head).Double(0.7).Double(1).Byte(0).Byte(0).Int(-1).Str("B99").B, 0.7, false,
         "Клас бетону не знайдено!"},
    };
    for (const auto &C : Cases) {
        WriteBytes(File, C.Bytes);
        TOpenedTaskFile Opened = OpenTaskFile(File);
        ASSERT_TRUE(Opened.Task) << C.Case;
        EXPECT_EQ(Opened.EndedEarly, C.EndedEarly) << C.Case;
        EXPECT_EQ(Opened.Error.toStdString(), std::string(C.Message)) << C.Case;
        // In each case the task is still created, and it keeps whatever was read before the fault.
        EXPECT_DOUBLE_EQ(Opened.Task->Vars().GetVar("b")->ValueCi(), C.B) << C.Case;
    }
    // A head that is damaged or an algorithm that is not there creates nothing.
    WriteBytes(File, QByteArray("\x11\x00\x03\x02\x01", 5));
    EXPECT_THROW(OpenTaskFile(File), EStreamError);
    WriteBytes(File, TRecords().Byte(3).Str("Alg\\gone.vac").Double(1).B);
    bool Closed = false;
    TOpenedTaskFile Missing = OpenTaskFile(File, [&] { Closed = true; });
    EXPECT_FALSE(Missing.Task);
    EXPECT_FALSE(Closed);
    // The path is reported even though no task was made.
    EXPECT_EQ(Missing.AlgorithmPath, "Alg\\gone.vac");

    // Algorithms outside the program's algorithm folder are not opened from a
    // task file, however the path reaches them.
    QDir(Dir.path()).mkpath("Other");
    QFile::copy(ResolveProgramPath("Alg/ex.vac"), Dir.path() + "/Other/ex.vac");
    QFile::link(Dir.path() + "/Other/ex.vac", ResolveProgramPath("Alg/link.vac"));
    // The cases are a parent step out of Alg, an absolute path elsewhere, a symlink inside Alg
    // pointing outside, and the folder Alg itself. Each one must be refused without creating a
    // task.
    for (const QString &Path : {QString("Alg\\..\\Other\\ex.vac"), Dir.path() + "/Other/ex.vac",
                                QString("Alg\\link.vac"), QString("Alg")}) {
        SCOPED_TRACE(Path.toStdString());
        WriteBytes(File, TRecords().Byte(3).Str(Path).Double(1).B);
        TOpenedTaskFile Outside = OpenTaskFile(File, [&] { Closed = true; });
        EXPECT_FALSE(Outside.Task);
        EXPECT_FALSE(Closed);
    }
    WriteBytes(File, TRecords().Byte(3).Str(Dir.path() + "/Alg/ex.vac").Double(1).B);
    // An absolute path is accepted when it resolves into Alg, since that is the same file as
    // Alg\ex.vac.
    EXPECT_TRUE(OpenTaskFile(File).Task) << "an absolute path inside the folder is the same file";
}

TEST(TIniFileTest, KeepsOrderAndOtherSectionsAndReadsBothEncodings)
{
    TIniFile Ini;
    Ini.LoadFromBytes(ToCP1251("; коментар\n[Інше]\nключ=значення\n[InVars]\nb=2\na=1\n"));
    Ini.WriteString("InVars", "a", "5");
    Ini.WriteString("InVars", "c", "3");
    // Keys keep their file order. Writing an existing key replaces it in place, and a new key goes
    // at the end of its section.
    EXPECT_EQ(Ini.Keys("InVars"), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(Ini.Sections(), (QStringList{"Інше", "InVars"}));
    EXPECT_EQ(Ini.ReadString("Інше", "ключ"), "значення");
    // Lookup is case-sensitive, so A does not find a and the given default comes back.
    EXPECT_EQ(Ini.ReadString("InVars", "A", "none"), "none");
    const QByteArray Bytes = Ini.ToBytes();
    // The other section and its CP1251 text come back out as CP1251 bytes.
    EXPECT_TRUE(Bytes.contains(ToCP1251("[Інше]\nключ=значення")));
    EXPECT_TRUE(Bytes.contains("b=2\na=5\nc=3"));

    TIniFile Utf8;
    // The QString is built from UTF-8 with a leading U+FEFF, so its bytes begin with the UTF-8
    // mark. Loading has to recognise that encoding as well as CP1251.
    Utf8.LoadFromBytes(QString("\xEF\xBB\xBF[Секція]\nк=в\n").toUtf8());
    EXPECT_EQ(Utf8.ReadString("Секція", "к"), "в");
}

TEST(TIniFileTest, AKeyThatWouldNotReadBackIsNeverWritten)
{
    TIniFile Ini;
    Ini.LoadFromBytes("[InVars]\nM=200000\n");
    // Each of these keys would read back as something else: containing =, looking like a section,
    // starting a comment, with a leading space, empty, or not in CP1251. Each write must throw.
    for (const char *Key : {"M=1", "[Con0]", ";x", " M", "", "α"})
        EXPECT_THROW(Ini.WriteString("InVars", Key, "1"), EStreamError) << Key;
    EXPECT_THROW(Ini.WriteString("In]Vars", "M", "1"), EStreamError);
    // The rejected writes change nothing, and the content comes out exactly as loaded.
    EXPECT_EQ(Ini.ToBytes(), "[InVars]\nM=200000\n");
}
