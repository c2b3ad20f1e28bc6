// The block property table without a screen: every row of every block kind
// read, written, read back and undone through the document's history, and
// the entries each row refuses.

#include "model/BlockProperties.h"
#include "model/ComonProcedures.h"
#include "model/LiveDocument.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

struct TStep {
    QString Text;
    QByteArray Before, After;
    int MergeKey;
};

// A new algorithm with a block of every kind that has rows, and an input
// block with the variables h and b.
struct TAllKinds : TLiveDocument {
    std::vector<TStep> Steps;

    TAllKinds()
    {
        AddBaseBlocks();
        auto *In = dynamic_cast<TLiveInBlock *>(Block(2));
        In->AddVar("h", "0.5", "м", "Довжина", "Висота", "", 0);
        In->AddVar("b", "0.3", "м", "Довжина", "", "", 0);
        TLiveBlock *Last = Block(3);
        const TVisualObjectClass Kinds[] = {
            VisualObjectClassOf<TLiveActionBlock>(), VisualObjectClassOf<TLiveConditionBlock>(),
            VisualObjectClassOf<TLiveLoopBlock>(), VisualObjectClassOf<TLiveTextBlock>(),
            VisualObjectClassOf<TLiveAlgorithmBlock>()};
        for (const TVisualObjectClass &K : Kinds) {
            SetObjectType(K);
            Last = AddBlock(Last);
        }
        AddChartBlock();
        SetOnEdit([this](const QString &AText, const TChainSnapshot &ABefore,
                         const TChainSnapshot &AAfter, int AMergeKey) {
            Steps.push_back({AText, ABefore.Blocks, AAfter.Blocks, AMergeKey});
        });
    }
    // Undo of the last step, as the editor's undo stack does it.
    void Undo()
    {
        TChainSnapshot S;
        S.Blocks = Steps.back().Before;
        RestoreSnapshot(S);
    }
};

TPropertyContext Units()
{
    TPropertyContext Result;
    Result.UnitsOfType = [](const QString &AType) {
        return AType == QStringLiteral("Сила") ? QStringList{"кН", "Н"} : QStringList{"м", "мм"};
    };
    return Result;
}

// What a row takes and reads back, and what it does not take. Rows are
// known by their name, a variable's rows by their caption.
struct TBad {
    const char *Entry;
    bool Refused; // false: the entry is passed over and the row keeps its value
    const char *Reason;
};
struct TRowCase {
    const char *Entry;
    const char *ReadBack;
    std::vector<TBad> Bad;
};

const std::map<QString, TRowCase> &RowCases()
{
    static const std::map<QString, TRowCase> Cases{
        {"Formula", {"M=q*l^2/8", "M=q*l^2/8", {}}},
        {"Type", {"Сила", "Сила", {{"", false, ""}}}},
        {"Description", {"Момент", "Момент", {}}},
        {"TabelFormula", {"T[1,i]=M", "T[1,i]=M", {}}},
        {"TabelCondition", {"i>0", "i>0", {}}},
        {"Visible", {"False", "False", {}}},
        {"Condition", {"M>q*l^2/10", "M>q*l^2/10", {}}},
        {"ShowOverloadCof", {"True", "True", {}}},
        {"MakeReducedReport", {"True", "True", {}}},
        {"Text", {"Примітка", "Примітка", {}}},
        {"FileName", {"Alg\\beam.vac", "Alg\\beam.vac", {}}},
        {"TabelName", {"Prog", "Prog", {}}},
        {"XColumnIndex", {" 3 ", "3", {{"2,5", false, ""}, {"x", false, ""}}}},
        {"YColumnIndex", {"-1", "-1", {{"", false, ""}}}},
        {"VarName",
         {"h_0",
          "h_0",
          {{"b", true, ""},
           {"1x", true, ""},
           {"h b", true, ""},
           {"", true, ""},
           {"Geometry", true, ""},
           {"Wigth", true, ""},
           {"Add", true, ""}}}},
        {"DefaultValue",
         {" 14,50 ",
          "14.5",
          {{"abc", true, "«abc»: не число"},
           {"1e400", true, "«1e400»: число поза межами"},
           {"", true, "порожнє значення"},
           {"1,5,3", true, "«1,5,3»: не число"}}}},
        {"PosibleVars", {"0.3;0,4;", "0.3;0,4;", {{"10;abc;30", true, "«abc»: не число"}}}},
        {"IsTextValue", {"True", "True", {}}},
    };
    return Cases;
}

QString Key(const TPropertyRow &ARow)
{
    return ARow.Name.isEmpty() ? ARow.Caption : ARow.Name;
}

TEST(BlockProperties, EveryRowRoundTripsThroughTheHistory)
{
    const TDecimalSeparatorScope Dot(QLatin1Char('.'));
    TAllKinds D;
    std::map<QString, int> Used;
    std::set<qint32> Kinds;
    for (int Index = 0; Index < D.Count(); ++Index) {
        const qint32 Kind = D.Block(Index)->GetTypeIndex();
        for (const TPropertyGroup &G : BlockPropertyGroups(Kind)) {
            const bool PerVar = G.Kind == TPropertyGroupKind::Variable;
            for (const TPropertyRow &Row : G.Rows) {
                // The document's blocks are new after every undo: the target
                // is found anew each time.
                const auto Target = [&] {
                    TLiveBlock *B = D.Block(Index);
                    auto *In = dynamic_cast<TLiveInBlock *>(B);
                    return TPropertyTarget{B, PerVar ? In->GetStringVarsByIndex(0) : nullptr};
                };
                const std::string Where =
                    QStringLiteral("%1 of block %2").arg(Key(Row)).arg(Kind).toStdString();
                Kinds.insert(Kind);
                if (!Row.Write) {
                    EXPECT_TRUE(Row.ReadOnly) << Where;
                    continue;
                }
                const auto Case = RowCases().find(Key(Row));
                if (Case == RowCases().end()) {
                    ADD_FAILURE() << "no case for " << Where;
                    continue;
                }
                ++Used[Key(Row)];
                const TRowCase &C = Case->second;
                const QString Old = Row.Read(Target());
                const QByteArray Bytes = D.BlockBytes();
                ASSERT_NE(Old, QString::fromUtf8(C.ReadBack)) << Where << ": no change to see";

                const size_t Steps = D.Steps.size();
                const TPropertyWrite W =
                    EditProperty(D, Row, Target(), QString::fromUtf8(C.Entry), Units(), 77);
                EXPECT_FALSE(W.Refused) << Where;
                EXPECT_EQ(Row.Read(Target()), QString::fromUtf8(C.ReadBack)) << Where;
                ASSERT_EQ(D.Steps.size(), Steps + 1) << Where;
                EXPECT_EQ(D.Steps.back().Text, "Змінити " + Row.Caption) << Where;
                EXPECT_EQ(D.Steps.back().MergeKey, 77) << Where;
                D.Undo();
                EXPECT_EQ(D.BlockBytes(), Bytes) << Where;
                EXPECT_EQ(Row.Read(Target()), Old) << Where;

                for (const TBad &Bad : C.Bad) {
                    const TPropertyWrite R =
                        EditProperty(D, Row, Target(), QString::fromUtf8(Bad.Entry), Units());
                    EXPECT_EQ(R.Refused, Bad.Refused) << Where << " «" << Bad.Entry << "»";
                    EXPECT_EQ(R.Reason, QString::fromUtf8(Bad.Reason)) << Where;
                    EXPECT_EQ(Row.Read(Target()), Old) << Where << " «" << Bad.Entry << "»";
                    EXPECT_EQ(D.BlockBytes(), Bytes) << Where << " «" << Bad.Entry << "»";
                }
                EXPECT_EQ(D.Steps.size(), Steps + 1) << Where << ": a refusal made a step";
            }
        }
    }
    for (const auto &[Name, Case] : RowCases())
        EXPECT_GT(Used[Name], 0) << Name.toStdString() << " is no row";
    EXPECT_EQ(Kinds, (std::set<qint32>{btAction, btCondition, btInput, btText, btInCondition,
                                       btLoop, btChart, btAlgorithm}));
}

// The blocks that show no rows, and the shape the editor finds rows by.
TEST(BlockProperties, RowsOfEachKind)
{
    for (qint32 Kind : {btBeginEnd, btMaterial, btEndLoop})
        EXPECT_TRUE(BlockPropertyGroups(Kind).empty()) << Kind;
    const auto Names = [](qint32 AKind) {
        QStringList L;
        for (const TPropertyGroup &G : BlockPropertyGroups(AKind)) {
            L << G.Name + ':';
            for (const TPropertyRow &R : G.Rows)
                L << Key(R);
        }
        return L.join(' ');
    };
    EXPECT_EQ(Names(btAction), "Data: Formula Type Description ResultTabel: TabelFormula "
                               "TabelCondition Report: Visible Geometry: Left Top Wigth Height");
    EXPECT_EQ(Names(btLoop), "Data: Condition ShowOverloadCof MakeReducedReport Report: Visible "
                             "Geometry: Left Top Wigth Height");
    EXPECT_EQ(Names(btInput), ": VarName Type DefaultValue Description PosibleVars IsTextValue "
                              "Geometry: Left Top Wigth Height Add:");
}

// Where the block is and its size, in the current separator, rounded to
// hundredths without trailing zeros.
TEST(BlockProperties, GeometryReadsRoundedInTheCurrentSeparator)
{
    TAllKinds D;
    TLiveBlock *B = D.Block(3);
    const TPropertyGroup &G = BlockPropertyGroups(btInCondition).front();
    ASSERT_EQ(G.Rows.size(), 4u);
    const auto Shown = [&] {
        QStringList L;
        for (const TPropertyRow &R : G.Rows)
            L << R.Name + '=' + R.Read({B});
        return L.join(' ');
    };
    const struct {
        TFloatPoint P0, P1;
        QChar Sep;
        const char *Shown;
    } Cases[] = {
        {{10, 20}, {22.5L, 30}, ',', "Left=10 Top=20 Wigth=12,5 Height=10"},
        {{0, 0}, {36.8333333333333L, 10}, '.', "Left=0 Top=0 Wigth=36.83 Height=10"},
        {{-0.001L, 5.006L}, {20, 15.1L}, '.', "Left=0 Top=5.01 Wigth=20 Height=10.09"},
        {{1.999L, 2}, {3.5L, 2.5L}, ',', "Left=2 Top=2 Wigth=1,5 Height=0,5"},
    };
    for (const auto &C : Cases) {
        B->SetBasePoint(0, C.P0);
        B->SetBasePoint(1, C.P1);
        const TDecimalSeparatorScope Sep(C.Sep);
        EXPECT_EQ(Shown(), QString::fromUtf8(C.Shown));
    }
}

// A new type brings the first unit it offers; a unit chosen in the unit
// column is a step of its own, and the same unit again is none.
TEST(BlockProperties, TypeBringsItsUnitAndAUnitIsAStep)
{
    TAllKinds D;
    auto *In = dynamic_cast<TLiveInBlock *>(D.Block(2));
    const std::vector<TPropertyRow> &Rows = BlockPropertyGroups(btInput).front().Rows;
    const TPropertyRow &Type = Rows[vrType - 1];
    const TPropertyRow &Default = Rows[vrDefault - 1];
    ASSERT_EQ(Type.Caption, "Type");
    ASSERT_TRUE(Default.ReadUnit && Default.Units && Default.WriteUnit);
    const TPropertyTarget H{In, In->GetStringVars("h")};
    EXPECT_EQ(Default.Units(H, Units()), (QStringList{"м", "мм"}));

    // A type that offers the unit keeps it.
    H.Var->Roz = "мм";
    EditProperty(D, Type, H, "Площа", Units());
    EXPECT_EQ(Default.ReadUnit(H), "мм");
    EditProperty(D, Type, H, "Сила", Units());
    EXPECT_EQ(Default.ReadUnit(H), "кН");
    EXPECT_EQ(Default.Units(H, Units()), (QStringList{"кН", "Н"}));
    // The preferred unit comes back with a type that offers it, and only then.
    TPropertyContext Preferring = Units();
    Preferring.PreferredUnit = "Н";
    EditProperty(D, Type, H, "Довжина", Preferring);
    EXPECT_EQ(Default.ReadUnit(H), "м");
    EditProperty(D, Type, H, "Сила", Preferring);
    EXPECT_EQ(Default.ReadUnit(H), "Н");
    // Without a unit list the variable has no unit.
    EditProperty(D, Type, H, "Коефіцієнт", TPropertyContext{});
    EXPECT_EQ(Default.ReadUnit(H), "");

    const size_t Steps = D.Steps.size();
    EditPropertyUnit(D, Default, H, "мм");
    EXPECT_EQ(H.Var->Roz, "мм");
    ASSERT_EQ(D.Steps.size(), Steps + 1);
    EXPECT_EQ(D.Steps.back().Text, "Змінити одиницю");
    EXPECT_EQ(D.Steps.back().MergeKey, -1);
    EditPropertyUnit(D, Default, H, "мм");
    EXPECT_EQ(D.Steps.size(), Steps + 1);
    // The other rows have no unit column to write.
    EditPropertyUnit(D, Type, H, "м");
    EXPECT_EQ(H.Var->Roz, "мм");
}

// A number variable's value is stored in the current separator, a text
// variable's list may hold any texts.
TEST(BlockProperties, VariableValuesFollowTheSeparatorAndTheKind)
{
    TAllKinds D;
    auto *In = dynamic_cast<TLiveInBlock *>(D.Block(2));
    const std::vector<TPropertyRow> &Rows = BlockPropertyGroups(btInput).front().Rows;
    const TPropertyTarget B{In, In->GetStringVars("b")};
    const TDecimalSeparatorScope Comma(QLatin1Char(','));
    EXPECT_FALSE(EditProperty(D, Rows[vrDefault - 1], B, "1.25e2", Units()).Refused);
    EXPECT_EQ(B.Var->Value, "125");
    EXPECT_FALSE(EditProperty(D, Rows[vrDefault - 1], B, "0.5", Units()).Refused);
    EXPECT_EQ(B.Var->Value, "0,5");
    EXPECT_TRUE(EditProperty(D, Rows[vrPossible - 1], B, "B15;B20;", Units()).Refused);
    EditProperty(D, Rows[vrIsText - 1], B, "True", Units());
    EXPECT_FALSE(EditProperty(D, Rows[vrPossible - 1], B, "B15;B20;", Units()).Refused);
    EXPECT_EQ(B.Var->ValueList, "B15;B20;");
}

} // namespace
