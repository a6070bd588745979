/*
 * Fills two conversion tables in the mappers' constructors, as couples of an application value and
 * a server value under a domain name. Equal numbers go in as ranges; the exceptions are added
 * singly between them.
 */
#include "plugins/common/OVQuorvinMappers_CO.h"

#include "orvane/api/OrvaneAPI.h"

namespace {
// Couples of the values first .. last, each to itself.
void AddIdentity(IOVMapper& mapper, const QString& domain, int32_t first, int32_t last) {
  // Both ends are included: 0 to 3 adds four couples.
  for (int32_t value = first; value <= last; ++value) mapper.AddCouple(domain, value, value);
}
}  // namespace

TOVQuorvinTypeStatusMapper::TOVQuorvinTypeStatusMapper() {
  const QString baseNumber = QStringLiteral("U_BASETypeStatusNumber");
  AddCouple(baseNumber, 90, 270);
  AddIdentity(*this, QStringLiteral("U_TBORcmAllocType"), 0, 3);
  AddCouple(baseNumber, 1, 1);
  AddIdentity(*this, QStringLiteral("U_TBOAllocationOrigin"), 0, 9);
  AddIdentity(*this, QStringLiteral("U_TBOPlanConstraintType"), 0, 4);
  AddIdentity(*this, QStringLiteral("U_TBOConstraintType"), 0, 3);
  AddIdentity(*this, QStringLiteral("U_TBOOrderQuantityMethod"), 0, 3);
  AddIdentity(*this, QStringLiteral("U_TBOPeriodType"), 0, 4);
  AddIdentity(*this, QStringLiteral("U_TBOQualifierType"), 0, 3);
  AddCouple(baseNumber, 210, 210);
  AddCouple(baseNumber, 590, 590);
  AddIdentity(*this, QStringLiteral("U_TBOSOStatus"), 0, 4);

  // The server has no transaction type 13 of the application's numbering.
  const QString transactionType = QStringLiteral("U_TBOTransactionType");
  AddIdentity(*this, transactionType, 0, 12);
  // The server's numbers close the gap at 13: application type 14 becomes 13 and 15 becomes 14.
  AddCouple(transactionType, 14, 13);
  AddCouple(transactionType, 15, 14);
  AddCouple(baseNumber, 700, 700);

  // Class types: 108, 124 and 179 have no server class; 119 is not mapped;
  // from 146 on the server's numbers shift by one; 183 is the signal instance.
  const QString classType = QStringLiteral("U_TBOClassType");
  AddIdentity(*this, classType, 0, 107);
  // The invalid class id marks a type that is known but has no server class, whereas 119 gets no
  // couple at all.
  AddCouple(classType, 108, int32_t(COVAPIInvalidClassID));
  AddIdentity(*this, classType, 109, 118);
  AddIdentity(*this, classType, 120, 123);
  AddCouple(classType, 124, int32_t(COVAPIInvalidClassID));
  AddIdentity(*this, classType, 125, 145);
  AddCouple(classType, 146, 178);
  // Each value goes one down, 147 to 146 and 178 to 177; that leaves server number 178 to
  // application type 146, coupled above.
  for (int32_t value = 147; value <= 178; ++value) AddCouple(classType, value, value - 1);
  AddCouple(classType, 179, int32_t(COVAPIInvalidClassID));
  AddCouple(classType, 183, 182);

  AddIdentity(*this, QStringLiteral("U_TBOCustomerType"), 0, 3);
  AddIdentity(*this, QStringLiteral("U_TBOSupplierType"), 0, 3);
}

TOVQuorvinParametersMapper::TOVQuorvinParametersMapper() { AddCouple(QStringLiteral("U_TSystem"), 15, 4315); }
