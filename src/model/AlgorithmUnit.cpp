#include "AlgorithmUnit.h"

void TAlgorithm::LoadBlocks(const QString &AFileName)
{
    FAlgorihmPath = AFileName;
    LoadAllBlocks(AFileName, FObjects, nullptr, FAlgorihmName, FOnExecuteEvent);
}

int TAlgorithm::GetSubAlgCnt() const
{
    int Result = 0;
    for (const auto &B : FObjects)
        if (B->GetTypeIndex() == btAlgorithm)
            ++Result;
    return Result;
}
