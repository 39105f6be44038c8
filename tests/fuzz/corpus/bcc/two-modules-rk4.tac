8
  load $3 %time
  load $5 @dt
  loadi $6 2
  $4 = (divide $5 $6)
  $2 = (plus $3 $4)
  loadi $7 20
  $1 = (geq $2 $7)
  br $1 L3
  jmp L2
 L3:
  load $9 %time
  load $11 @dt
  loadi $12 2
  $10 = (divide $11 $12)
  $8 = (plus $9 $10)
  loadi $13 40
  $1 = (lt $8 $13)
  br $1 L1
 L2:
  loadi $0 0
  jmp L0
 L1:
  loadi $0 10
  jmp L0
 L0:
  store %I_stim#2 $0
5b7a3e1c-0d2f-4c36-9a51-3f1e8a6d2b01 %I_stim#2 14
  load $3 %time
  load $5 @dt
  loadi $6 2
  $4 = (divide $5 $6)
  $2 = (plus $3 $4)
  loadi $7 20
  $1 = (geq $2 $7)
  br $1 L3
  jmp L2
 L3:
  load $9 %time
  load $11 @dt
  loadi $12 2
  $10 = (divide $11 $12)
  $8 = (plus $9 $10)
  loadi $13 40
  $1 = (lt $8 $13)
  br $1 L1
 L2:
  loadi $0 0
  jmp L0
 L1:
  loadi $0 10
  jmp L0
 L0:
  store %I_stim#4 $0
5b7a3e1c-0d2f-4c36-9a51-3f1e8a6d2b01 %I_stim#4 14
  load $3 %time
  load $4 @dt
  $2 = (plus $3 $4)
  loadi $5 20
  $1 = (geq $2 $5)
  br $1 L3
  jmp L2
 L3:
  load $7 %time
  load $8 @dt
  $6 = (plus $7 $8)
  loadi $9 40
  $1 = (lt $6 $9)
  br $1 L1
 L2:
  loadi $0 0
  jmp L0
 L1:
  loadi $0 10
  jmp L0
 L0:
  store %I_stim#6 $0
5b7a3e1c-0d2f-4c36-9a51-3f1e8a6d2b01 %I_stim#6 10
  load $3 %time
  load $4 @dt
  $2 = (plus $3 $4)
  loadi $5 20
  $1 = (geq $2 $5)
  br $1 L3
  jmp L2
 L3:
  load $7 %time
  load $8 @dt
  $6 = (plus $7 $8)
  loadi $9 40
  $1 = (lt $6 $9)
  br $1 L1
 L2:
  loadi $0 0
  jmp L0
 L1:
  loadi $0 10
  jmp L0
 L0:
  store %I_stim#0 $0
5b7a3e1c-0d2f-4c36-9a51-3f1e8a6d2b01 %I_stim#0 10
  load $1 @dt
  load $5 %k
  $4 = (minus $5)
  load $7 %V
  loadi $8 -70
  $6 = (minus $7 $8)
  $3 = (times $4 $6)
  load $9 %I
  $2 = (plus $3 $9)
  $0 = (times $1 $2)
  store %V#1 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#1 10
  load $1 %V
  load $3 %V#1
  loadi $4 2
  $2 = (divide $3 $4)
  $0 = (plus $1 $2)
  store %V#2 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#2 5
  load $1 @dt
  load $5 %k#2
  $4 = (minus $5)
  load $7 %V#2
  loadi $8 -70
  $6 = (minus $7 $8)
  $3 = (times $4 $6)
  load $9 %I#2
  $2 = (plus $3 $9)
  $0 = (times $1 $2)
  store %V#3 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#3 10
  load $1 %V
  load $3 %V#3
  loadi $4 2
  $2 = (divide $3 $4)
  $0 = (plus $1 $2)
  store %V#4 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#4 5
  load $1 @dt
  load $5 %k#4
  $4 = (minus $5)
  load $7 %V#4
  loadi $8 -70
  $6 = (minus $7 $8)
  $3 = (times $4 $6)
  load $9 %I#4
  $2 = (plus $3 $9)
  $0 = (times $1 $2)
  store %V#5 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#5 10
  load $1 %V
  load $2 %V#5
  $0 = (plus $1 $2)
  store %V#6 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#6 3
  load $1 @dt
  load $5 %k#6
  $4 = (minus $5)
  load $7 %V#6
  loadi $8 -70
  $6 = (minus $7 $8)
  $3 = (times $4 $6)
  load $9 %I#6
  $2 = (plus $3 $9)
  $0 = (times $1 $2)
  store %V#7 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#7 10
  load $1 %V
  load $4 %V#1
  loadi $7 2
  load $8 %V#3
  $6 = (times $7 $8)
  loadi $11 2
  load $12 %V#5
  $10 = (times $11 $12)
  load $13 %V#7
  $9 = (plus $10 $13)
  $5 = (plus $6 $9)
  $3 = (plus $4 $5)
  loadi $14 6
  $2 = (divide $3 $14)
  $0 = (plus $1 $2)
  store %V#0 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#0 15
