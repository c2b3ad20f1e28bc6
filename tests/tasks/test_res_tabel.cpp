#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "tasks/ResTabel.h"

#include <gtest/gtest.h>

TEST(ResTabel, GrowsToHoldEveryCellWrittenAndCopiesValues)
{
    TResTabel T("Епюри");
    T.SetTabelLength(2, 1);
    EXPECT_EQ(T.ColCouunt(), 3);
    EXPECT_EQ(T.RowCouunt(), 2);
    TVar X(600, vtCrossSection, "мм", "x", 3, "відстань");
    X.Roz().SetStrRoz("см");
    T.AddVar(2, 1, X);
    int Empty = 0;
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 2; ++J)
            Empty += T.GetVar(I, J) == nullptr;
    EXPECT_EQ(Empty, 5);
    TVar *C = T.GetVar(2, 1);
    EXPECT_EQ(C->Name(), QString("x"));
    EXPECT_EQ(C->InRozStr(), QString("см")); // both units are the calculation unit
    EXPECT_EQ(C->RozStr(), QString("см"));
    EXPECT_DOUBLE_EQ(C->ValueCi(), 0.6);
    EXPECT_DOUBLE_EQ(C->GetValue(), 60);
    EXPECT_EQ(C->Descript(), QString("відстань"));

    // A second write replaces; growing to a lower row keeps the rows.
    TVar Y(1, vtCof, "", "y", 3, "");
    T.AddVar(2, 1, Y);
    EXPECT_EQ(T.GetVar(2, 1)->Name(), QString("y"));
    T.SetTabelLength(0, 3);
    T.SetTabelLength(0, 1);
    EXPECT_EQ(T.RowCouunt(), 4);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(T.GetVar(I, 3), nullptr);
    EXPECT_EQ(T.GetVar(7, 0), nullptr);
}

TEST(ResTabel, BadCellsAndEmptyTables)
{
    TResTabel T("T");
    TMessageRecorder Rec;
    EXPECT_EQ(T.RowCouunt(), -1);
    EXPECT_EQ(Rec.SoftErrors, QStringList{"У таблиці результатів відсутні колонки. Кількість "
                                          "рядків знайти неможливо."});
    EXPECT_THROW(T.SetTabelLength(-1, 0), ECalcError);
    EXPECT_THROW(T.SetTabelLength(0, 2000000000), ECalcError);
    TVar V(1, vtCof, "", "v", 3, "");
    EXPECT_THROW(T.AddVar(0, 0, V), ECalcError);

    // Each index inside its limit, the product far beyond any table: refused
    // by the cell's name before anything is allocated.
    try {
        T.SetTabelLength(999, 999999);
        FAIL() << "no error";
    } catch (const ECalcError &E) {
        EXPECT_TRUE(E.Message().contains("[999,999999]")) << E.what();
    }
    EXPECT_EQ(T.CellCount(), 0);
    // A table that fits alone but not with the cells of the others.
    EXPECT_NO_THROW(T.SetTabelLength(1, 999999));
    EXPECT_EQ(T.CellCount(), 2000000);
    EXPECT_THROW(T.SetTabelLength(2, 0), ECalcError);
    TResTabel U("U");
    EXPECT_NO_THROW(U.SetTabelLength(0, 999, TResTabel::MaxCellsTogether - 1000));
    EXPECT_THROW(U.SetTabelLength(0, 1000, TResTabel::MaxCellsTogether - 1000), ECalcError);

    TChartData Ch(&T, 0, {1, 2});
    EXPECT_EQ(Ch.YColCount(), 2);
    EXPECT_EQ(Ch.GetFYCol(1), 2);
    EXPECT_EQ(Ch.GetFYCol(2), -1);
    EXPECT_EQ(Rec.SoftErrors.last(),
              QString("Внутрішня помилка. Індекс рядка більший за допустимий"));
}
